import { afterAll, afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import { unusableTermsText } from '@/data/dates';
import type { Invoice, LineItem, Quote } from '@/data/records';
import { calculateDocumentTotals, toDisplayLineItems } from '@/documents/lines/line-items';
import { getInvoiceDetail } from '@/invoices/invoice-data';
import { freezeDate } from '@/test/frozen-date';
import {
  allowInTheDatabase,
  failFirstStatement,
  injectedFailure,
  recordCommands,
  refusedByTheDatabase,
  refuseInTheDatabase,
  useInjectedFailures,
  writesSent,
  type WriteEvent,
} from '@/test/injected-failure';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { convertQuoteToInvoice, missingProfile, missingQuote } from './quote-conversion';
import { getQuoteDetail } from './quote-data';
import { createQuote } from './quote-writes';

const database = useRealDatabase();

const zoneBefore = process.env.TZ;
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql(
    "INSERT INTO products (id, name, unit_price, created_at, updated_at) VALUES ('product-1', 'Tile kit', 100, 'then', 'then')",
  );
  await executeSql(
    "UPDATE business_profile SET invoice_prefix = 'INV-', invoice_next_number = 12, payment_terms_days = 30",
  );
});
useInjectedFailures(database);
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});
afterAll(() => {
  if (zoneBefore === undefined) delete process.env.TZ;
  else process.env.TZ = zoneBefore;
});

let numbers = 0;
const seedQuote = (fields: Parameters<typeof quoteHeader>[0] = {}, lines = workedLines) =>
  createQuote(quoteHeader({ number: `QUO-C${++numbers}`, ...fields }), lines, false);

const lineFields = (line: LineItem) => [
  line.product_id,
  line.item_description,
  line.quantity,
  line.unit_price,
  line.unit,
  line.tax_rate,
  line.is_tax_inclusive,
  line.discount_percent,
  line.sort_order,
];
const quoteRow = (id: string) => selectFirstRow<Quote>('SELECT * FROM quotes WHERE id = ?', [id]);
// Everything a conversion writes, to show a failed one wrote nothing.
const storedState = async () => ({
  profile: await selectFirstRow('SELECT * FROM business_profile'),
  invoices: await selectRows('SELECT * FROM invoices ORDER BY id'),
  lines: await selectRows('SELECT * FROM line_items ORDER BY id'),
  quotes: await selectRows('SELECT * FROM quotes ORDER BY id'),
});

describe('convertQuoteToInvoice', () => {
  test("writes a draft invoice numbered from the invoice counter with the quote's values and lines, and marks the quote", async () => {
    process.env.TZ = 'Africa/Johannesburg';
    const lines = [lineValues({ product_id: 'product-1', item_description: 'Tile kit', unit: 'box' }), ...workedLines];
    const quoteId = await seedQuote(
      {
        status: 'accepted',
        issue_date: '2026-01-02',
        expiry_date: '2026-02-01',
        currency: 'EUR',
        exchange_rate: 18.5,
        discount_percent: 10,
        discount_label: 'Loyalty',
        notes: 'Thanks',
        terms_and_conditions: 'Valid 30 days',
        reference: 'Job 7',
      },
      lines,
    );
    const quoteCounter = (await selectFirstRow<{ n: number }>('SELECT quote_next_number AS n FROM business_profile'))!
      .n;
    const quoteLinesBefore = await selectRows<LineItem>(
      'SELECT * FROM line_items WHERE quote_id = ? ORDER BY sort_order',
      [quoteId],
    );
    freezeDate('2026-03-15T12:00:00.000Z');

    const { invoiceId } = await convertQuoteToInvoice(quoteId);

    const now = '2026-03-15T12:00:00.000Z';
    expect(await selectFirstRow<Invoice>('SELECT * FROM invoices WHERE id = ?', [invoiceId])).toEqual({
      id: invoiceId,
      number: 'INV-0012',
      status: 'draft',
      issue_date: '2026-03-15',
      due_date: '2026-04-14',
      sent_at: null,
      viewed_at: null,
      paid_at: null,
      contact_id: 'customer-1',
      currency: 'EUR',
      exchange_rate: 18.5,
      discount_percent: 10,
      discount_label: 'Loyalty',
      notes: 'Thanks',
      terms_and_conditions: 'Valid 30 days',
      po_number: '',
      reference: 'Job 7',
      is_recurring: 0,
      recurring_frequency: null,
      converted_from_quote_id: quoteId,
      created_at: now,
      updated_at: now,
    });
    const invoiceLines = await selectRows<LineItem>(
      'SELECT * FROM line_items WHERE invoice_id = ? ORDER BY sort_order',
      [invoiceId],
    );
    expect(invoiceLines.map(lineFields)).toEqual(quoteLinesBefore.map(lineFields));
    expect(invoiceLines.map((line) => [line.sort_order, line.quote_id, line.created_at])).toEqual(
      [0, 1, 2, 3].map((position) => [position, null, now]),
    );
    const quoteLineIds = quoteLinesBefore.map((line) => line.id);
    expect(invoiceLines.filter((line) => quoteLineIds.includes(line.id))).toEqual([]);

    expect(
      await selectFirstRow('SELECT invoice_next_number, quote_next_number, updated_at FROM business_profile'),
    ).toEqual({
      invoice_next_number: 13,
      quote_next_number: quoteCounter,
      updated_at: now,
    });
    expect(await quoteRow(quoteId)).toMatchObject({
      status: 'invoiced',
      converted_to_invoice_id: invoiceId,
      converted_at: now,
      updated_at: now,
      issue_date: '2026-01-02',
    });
    expect(await selectRows('SELECT * FROM line_items WHERE quote_id = ? ORDER BY sort_order', [quoteId])).toEqual(
      quoteLinesBefore,
    );

    // Same lines, same document discount: the invoice's figures are the quote's.
    const totalsOf = (items: LineItem[]) => calculateDocumentTotals(toDisplayLineItems(items), 10);
    expect(totalsOf((await getInvoiceDetail(invoiceId)).lineItems)).toEqual(
      totalsOf((await getQuoteDetail(quoteId)).lineItems),
    );
  });

  test.each([
    // 23:30 UTC is 16:30 in Los Angeles; 30 local days later the clocks have gone back an hour.
    {
      zone: 'America/Los_Angeles',
      moment: '2026-10-15T23:30:00.000Z',
      terms: 30,
      issue: '2026-10-15',
      due: '2026-11-15',
    },
    { zone: 'Pacific/Auckland', moment: '2026-03-15T12:00:00.000Z', terms: 30, issue: '2026-03-15', due: '2026-04-14' },
    {
      zone: 'Africa/Johannesburg',
      moment: '2026-03-15T23:59:59.999Z',
      terms: 0,
      issue: '2026-03-15',
      due: '2026-03-15',
    },
    // Stored by another tool: terms beyond what the profile form once took count, in whole days.
    {
      zone: 'Africa/Johannesburg',
      moment: '2026-03-15T12:00:00.000Z',
      terms: 5000,
      issue: '2026-03-15',
      due: '2039-11-22',
    },
    {
      zone: 'Africa/Johannesburg',
      moment: '2026-03-15T12:00:00.000Z',
      terms: 14.9,
      issue: '2026-03-15',
      due: '2026-03-29',
    },
    // Terms no date can be counted from give the usual 30 days, and the conversion says so.
    {
      zone: 'Africa/Johannesburg',
      moment: '2026-03-15T12:00:00.000Z',
      terms: 100_000_000,
      issue: '2026-03-15',
      due: '2026-04-14',
      note: true,
    },
  ])(
    'in $zone at $moment with $terms days the invoice is issued $issue and due $due',
    async ({ zone, moment, terms, issue, due, note }) => {
      process.env.TZ = zone;
      await executeSql('UPDATE business_profile SET payment_terms_days = ?', [terms]);
      const quoteId = await seedQuote();
      freezeDate(moment);
      const { invoiceId, dueDateNote } = await convertQuoteToInvoice(quoteId).finally(() =>
        executeSql('UPDATE business_profile SET payment_terms_days = 30'),
      );
      expect(await selectFirstRow('SELECT issue_date, due_date FROM invoices WHERE id = ?', [invoiceId])).toEqual({
        issue_date: issue,
        due_date: due,
      });
      expect(dueDateNote).toBe(note ? unusableTermsText(terms) : undefined);
    },
  );

  test.each([
    { what: 'an unknown quote id', prepare: () => Promise.resolve('no-such-quote'), error: new Error(missingQuote) },
    {
      what: 'a quote without a customer',
      prepare: () => seedQuote({ contact_id: null }),
      error: 'error returned from database: (code: 1299) NOT NULL constraint failed: invoices.contact_id',
    },
    {
      what: 'an invoice number another invoice has',
      prepare: async () => {
        const taken = await seedQuote();
        const next = (await selectFirstRow<{ n: number }>('SELECT invoice_next_number AS n FROM business_profile'))!.n;
        await convertQuoteToInvoice(taken);
        await executeSql('UPDATE business_profile SET invoice_next_number = ?', [next]);
        return seedQuote();
      },
      error: 'error returned from database: (code: 2067) UNIQUE constraint failed: invoices.number',
    },
  ])('$what is refused and nothing is written', async ({ prepare, error }) => {
    const quoteId = await prepare();
    const before = await storedState();
    await expect(convertQuoteToInvoice(quoteId)).rejects.toEqual(error);
    expect(await storedState()).toEqual(before);
    await executeSql('UPDATE business_profile SET invoice_next_number = invoice_next_number + 1');
  });

  test("sends the invoice, the counter, the lines and the quote's mark as one text, every value in order", async () => {
    const quoteId = await seedQuote();
    const sent = recordCommands(database);
    await convertQuoteToInvoice(quoteId);
    expect(writesSent(sent)).toEqual([
      {
        statements: [
          'INSERT INTO invoices',
          'UPDATE business_profile SET',
          'INSERT INTO line_items',
          'UPDATE quotes SET',
        ],
        values: 16 + 1 + workedLines.length * 12 + 4,
      },
    ]);
  });

  test.each([
    { step: 'reading the quote', statement: /^SELECT q\.\*/ },
    { step: 'reading its lines', statement: /^SELECT \* FROM line_items WHERE quote_id/ },
    { step: 'reading the business profile', statement: /^SELECT \* FROM business_profile/ },
  ])('a failure while $step leaves no invoice, no used-up number and the quote as it was', async ({ statement }) => {
    const quoteId = await seedQuote();
    const before = await storedState();
    const met = failFirstStatement(database, statement);
    await expect(convertQuoteToInvoice(quoteId)).rejects.toBe(injectedFailure);
    expect(met()).toBe(true);
    expect(await storedState()).toEqual(before);
  });

  test.each<{ step: string; table: string; event: WriteEvent }>([
    { step: 'inserting the invoice', table: 'invoices', event: 'INSERT' },
    { step: 'advancing the invoice counter', table: 'business_profile', event: 'UPDATE' },
    { step: 'copying the lines', table: 'line_items', event: 'INSERT' },
    { step: 'marking the quote', table: 'quotes', event: 'UPDATE' },
  ])(
    'a failure while $step leaves no invoice, the counter past every number and the quote as it was',
    async ({ table, event }) => {
      const quoteId = await seedQuote();
      const before = await storedState();
      await refuseInTheDatabase(database, table, event);
      await expect(convertQuoteToInvoice(quoteId)).rejects.toBe(refusedByTheDatabase);
      expect(await storedState()).toEqual(before);
      // The next conversion takes the number this one would have had.
      await allowInTheDatabase(database);
      const counter = (before.profile as { invoice_next_number: number }).invoice_next_number;
      const next = await convertQuoteToInvoice(quoteId);
      expect(await selectFirstRow('SELECT number FROM invoices WHERE id = ?', [next.invoiceId])).toEqual({
        number: `INV-${String(counter).padStart(4, '0')}`,
      });
    },
  );

  test('without a business profile the conversion fails before anything is written', async () => {
    const quoteId = await seedQuote();
    await executeSql('DELETE FROM business_profile');
    const before = await storedState();
    await expect(convertQuoteToInvoice(quoteId)).rejects.toEqual(new Error(missingProfile));
    expect(await storedState()).toEqual(before);
  });
});
