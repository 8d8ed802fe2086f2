import { beforeAll, describe, expect, test } from 'vitest';
import { selectFirstRow, selectRows } from '@/data/database';
import type { Invoice, InvoiceStatus } from '@/data/records';
import { insertCustomer, invoiceHeader, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { createInvoice, markInvoicePaid, voidInvoice, voidRefusal } from './invoice-writes';

// What quotes share with invoices is written by the steps tested in document-writes.test.ts.

useRealDatabase();

const isoTimestamp = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;
let numbers = 0;
const freshNumber = () => `T-${++numbers}`;

const invoiceRow = (id: string) => selectFirstRow<Invoice>('SELECT * FROM invoices WHERE id = ?', [id]);
// Everything a failed save could have left behind.
const storedState = async () => ({
  profile: await selectFirstRow('SELECT * FROM business_profile'),
  invoices: await selectRows('SELECT * FROM invoices ORDER BY id'),
  lines: await selectRows('SELECT * FROM line_items ORDER BY id'),
});

beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

test('an invoice without a customer is refused and leaves no invoice, no lines and the number unused', async () => {
  const before = await storedState();
  await expect(
    createInvoice(invoiceHeader({ number: freshNumber(), contact_id: null }), workedLines, true),
  ).rejects.toBe('error returned from database: (code: 1299) NOT NULL constraint failed: invoices.contact_id');
  expect(await storedState()).toEqual(before);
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
