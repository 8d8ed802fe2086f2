import { beforeAll, describe, expect, test } from 'vitest';
import { selectFirstRow, selectRows } from '@/data/database';
import type { Invoice, InvoiceStatus, LineItem } from '@/data/records';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import {
  createSteps,
  refusedByTheDatabase,
  refuseInTheDatabase,
  updateSteps,
  useInjectedFailures,
} from '@/test/injected-failure';
import { useRealDatabase } from '@/test/sql-bridge';
import { createInvoice, markInvoicePaid, updateInvoice, voidInvoice, voidRefusal } from './invoice-writes';

const database = useRealDatabase();
useInjectedFailures(database);

const isoTimestamp = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;
let numbers = 0;
const freshNumber = () => `T-${++numbers}`;

const invoiceRow = (id: string) => selectFirstRow<Invoice>('SELECT * FROM invoices WHERE id = ?', [id]);
const lineRows = (id: string) =>
  selectRows<LineItem>('SELECT * FROM line_items WHERE invoice_id = ? ORDER BY sort_order', [id]);
const counter = async () =>
  (await selectFirstRow<{ n: number }>('SELECT invoice_next_number AS n FROM business_profile'))!.n;
const invoiceCount = async () => (await selectFirstRow<{ n: number }>('SELECT COUNT(*) AS n FROM invoices'))!.n;
const lineCount = async () => (await selectFirstRow<{ n: number }>('SELECT COUNT(*) AS n FROM line_items'))!.n;
// Everything a failed save could have left behind.
const storedState = async () => ({
  profile: await selectFirstRow('SELECT * FROM business_profile'),
  invoices: await selectRows('SELECT * FROM invoices ORDER BY id'),
  lines: await selectRows('SELECT * FROM line_items ORDER BY id'),
});

beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

describe('createInvoice', () => {
  test('writes the row with its defaults, the lines in order and the counter, all at one moment', async () => {
    const before = await counter();
    const id = await createInvoice(
      { number: 'INV-0001', issue_date: '2026-03-05', due_date: '2026-04-04', contact_id: 'customer-1', notes: null },
      workedLines,
      true,
    );

    const row = await invoiceRow(id);
    expect(row).toMatchObject({
      id,
      number: 'INV-0001',
      status: 'draft',
      currency: 'ZAR',
      exchange_rate: 1,
      discount_percent: 0,
      discount_label: 'Discount',
      notes: '',
      terms_and_conditions: '',
      po_number: '',
      reference: '',
      paid_at: null,
    });
    const lines = await lineRows(id);
    expect(lines.map((line) => [line.item_description, line.sort_order, line.is_tax_inclusive])).toEqual([
      ['A', 0, 0],
      ['B', 1, 1],
      ['C', 2, 0],
    ]);
    expect(await counter()).toBe(before + 1);
    const profile = await selectFirstRow<{ updated_at: string }>('SELECT updated_at FROM business_profile');
    const stamps = [row!.created_at, row!.updated_at, profile!.updated_at, ...lines.map((line) => line.created_at)];
    expect(new Set(stamps)).toEqual(new Set([row!.created_at]));
    expect(row!.created_at).toMatch(isoTimestamp);
  });

  test('without lines and without advancing, it writes the invoice alone', async () => {
    const before = await counter();
    const id = await createInvoice(
      invoiceHeader({ number: freshNumber(), status: 'overdue', discount_percent: 0 }),
      [],
      false,
    );
    expect(await invoiceRow(id)).toMatchObject({ status: 'overdue', discount_percent: 0 });
    expect(await lineRows(id)).toEqual([]);
    expect(await counter()).toBe(before);
  });

  test.each([
    {
      what: 'a line that breaks a constraint',
      header: () => invoiceHeader({ number: freshNumber() }),
      lines: [lineValues(), lineValues({ quantity: Number.NaN })],
      error: 'error returned from database: (code: 1299) NOT NULL constraint failed: line_items.quantity',
    },
    {
      what: 'a line naming a missing product',
      header: () => invoiceHeader({ number: freshNumber() }),
      lines: [lineValues({ product_id: 'no-such-product' })],
      error: 'error returned from database: (code: 787) FOREIGN KEY constraint failed',
    },
    {
      what: 'a number another invoice has',
      header: () => invoiceHeader({ number: 'INV-0001' }),
      lines: workedLines,
      error: 'error returned from database: (code: 2067) UNIQUE constraint failed: invoices.number',
    },
    {
      what: 'no customer',
      header: () => invoiceHeader({ number: freshNumber(), contact_id: null }),
      lines: workedLines,
      error: 'error returned from database: (code: 1299) NOT NULL constraint failed: invoices.contact_id',
    },
  ])('failing on $what leaves no invoice, no lines and the number unused', async ({ header, lines, error }) => {
    const before = { counter: await counter(), invoices: await invoiceCount(), lines: await lineCount() };
    await expect(createInvoice(header(), lines, true)).rejects.toBe(error);
    expect({ counter: await counter(), invoices: await invoiceCount(), lines: await lineCount() }).toEqual(before);
  });

  test.each(createSteps('invoices'))(
    'a failure while $step leaves no invoice, no lines and the number unused',
    async ({ table, event }) => {
      const before = await storedState();
      await refuseInTheDatabase(table, event);
      await expect(createInvoice(invoiceHeader({ number: freshNumber() }), workedLines, true)).rejects.toBe(
        refusedByTheDatabase,
      );
      expect(await storedState()).toEqual(before);
    },
  );
});

describe('updateInvoice', () => {
  let id = '';
  beforeAll(async () => {
    id = await createInvoice(invoiceHeader({ number: freshNumber() }), workedLines, false);
    await markInvoicePaid(id);
  });

  test('writes the header as given and replaces every line, leaving paid_at, created_at and the counter', async () => {
    const before = { row: await invoiceRow(id), counter: await counter() };
    const header = invoiceHeader({
      number: freshNumber(),
      status: 'sent',
      discount_percent: 10,
      discount_label: '',
      notes: `O'Neil "quoted"`,
    });
    await updateInvoice(id, header, [lineValues({ item_description: 'Only line', quantity: 4 })]);

    const row = await invoiceRow(id);
    expect(row).toEqual({ ...before.row, ...header, updated_at: expect.stringMatching(isoTimestamp) });
    expect(row!.updated_at).not.toBe(before.row!.updated_at);
    expect(
      (await lineRows(id)).map((line) => [line.item_description, line.quantity, line.sort_order, line.created_at]),
    ).toEqual([['Only line', 4, 0, row!.updated_at]]);
    expect(await counter()).toBe(before.counter);
  });

  test('an empty list deletes every line', async () => {
    await updateInvoice(id, invoiceHeader({ number: freshNumber() }), []);
    expect(await lineRows(id)).toEqual([]);
  });

  test.each([
    {
      what: 'new lines that break a constraint',
      header: () => invoiceHeader({ number: freshNumber(), notes: 'lost?' }),
      lines: [lineValues(), lineValues({ unit_price: Number.NaN })],
      error: /NOT NULL constraint failed: line_items\.unit_price$/,
    },
    {
      what: 'a header that breaks a constraint',
      header: () => invoiceHeader({ number: 'INV-0001' }),
      lines: [lineValues({ item_description: 'New' })],
      error: /UNIQUE constraint failed: invoices\.number$/,
    },
    {
      what: 'a status outside the list',
      header: () => invoiceHeader({ number: freshNumber(), status: 'Paid' as InvoiceStatus }),
      lines: [],
      error: /CHECK constraint failed/,
    },
  ])('failing on $what keeps the invoice and its previous lines as they were', async ({ header, lines, error }) => {
    await updateInvoice(id, invoiceHeader({ number: freshNumber() }), workedLines);
    const before = { row: await invoiceRow(id), lines: await lineRows(id), count: await lineCount() };

    await expect(updateInvoice(id, header(), lines)).rejects.toMatch(error);

    expect({ row: await invoiceRow(id), lines: await lineRows(id), count: await lineCount() }).toEqual(before);
  });

  test.each(updateSteps('invoices'))(
    'a failure while $step leaves the previous header and lines exactly as they were',
    async ({ table, event }) => {
      await updateInvoice(id, invoiceHeader({ number: freshNumber(), notes: 'before' }), workedLines);
      const before = await storedState();

      await refuseInTheDatabase(table, event);
      const header = invoiceHeader({ number: freshNumber(), status: 'overdue', discount_percent: 25, notes: 'after' });
      await expect(updateInvoice(id, header, [lineValues({ item_description: 'New' })])).rejects.toBe(
        refusedByTheDatabase,
      );

      expect(await storedState()).toEqual(before);
    },
  );
});

describe('markInvoicePaid and voidInvoice', () => {
  test('marking paid twice moves paid_at to the later moment and writes no payment', async () => {
    const id = await createInvoice(invoiceHeader({ number: freshNumber() }), workedLines, false);
    await markInvoicePaid(id);
    const first = await invoiceRow(id);
    await markInvoicePaid(id);
    const second = await invoiceRow(id);
    expect(first).toMatchObject({ status: 'paid', paid_at: first!.updated_at });
    expect(second!.paid_at).toBe(second!.updated_at);
    expect(second!.paid_at! > first!.paid_at!).toBe(true);
    expect(await selectRows('SELECT * FROM payments')).toEqual([]);
  });

  test.each<{ status: InvoiceStatus; refused: boolean }>([
    { status: 'draft', refused: false },
    { status: 'sent', refused: false },
    { status: 'overdue', refused: false },
    { status: 'void', refused: false },
    { status: 'paid', refused: true },
    { status: 'partiallyPaid', refused: true },
  ])('voiding a $status invoice is refused: $refused', async ({ status, refused }) => {
    const id = await createInvoice(invoiceHeader({ number: freshNumber(), status }), [], false);
    const before = await invoiceRow(id);
    if (refused) {
      await expect(voidInvoice(id)).rejects.toThrow(voidRefusal);
      expect(await invoiceRow(id)).toEqual(before);
    } else {
      await voidInvoice(id);
      expect(await invoiceRow(id)).toEqual({
        ...before,
        status: 'void',
        updated_at: expect.stringMatching(isoTimestamp),
      });
    }
  });

  test('the refusal reads as given, and an unknown id is no error', async () => {
    expect(voidRefusal).toBe('A paid or partially paid invoice cannot be voided.');
    await expect(voidInvoice('no-such-invoice')).resolves.toBeUndefined();
  });
});
