import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import type { QuoteStatus } from '@/data/records';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { getNextQuoteNumber, getQuoteDetail, getQuoteForEdit, listQuotes, type QuoteStatusFilter } from './quote-data';
import { toQuotePdfData } from './quote-pdf-data';
import { createQuote } from './quote-writes';

useRealDatabase();

// Twelve quotes QUO-0001.. issued a day apart, so newest first is QUO-0012 down; every third has
// no customer, the others alternate between two customers.
const statuses: QuoteStatus[] = [
  'draft',
  'sent',
  'accepted',
  'declined',
  'expired',
  'invoiced',
  'draft',
  'sent',
  'accepted',
  'invoiced',
  'expired',
  'draft',
];
const customers = [null, 'customer-1', 'customer-2'];
const ids: string[] = [];

beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await insertCustomer('customer-2', 'Parts, Tools & Co');
  for (const [index, status] of statuses.entries()) {
    const header = quoteHeader({
      number: `QUO-${String(index + 1).padStart(4, '0')}`,
      status,
      // Expiry dates in the past: nothing turns a quote "expired" but the user.
      issue_date: `2026-01-${String(index + 1).padStart(2, '0')}`,
      expiry_date: '2026-01-31',
      contact_id: customers[index % 3],
      discount_percent: 10,
    });
    ids.push(await createQuote(header, index === 1 ? workedLines : [], false));
  }
});

const numbersOf = (rows: { number: string }[]) => rows.map((row) => Number(row.number.slice(4)));

describe('listQuotes', () => {
  test.each<{ status: QuoteStatusFilter; search?: string; numbers: number[] }>([
    { status: 'all', numbers: [12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1] },
    { status: 'invoiced', numbers: [10, 6] },
    { status: 'expired', numbers: [11, 5] },
    { status: 'draft', search: 'mokoena', numbers: [] },
    { status: 'all', search: '0004', numbers: [4] },
    { status: 'all', search: 'TOOLS', numbers: [12, 9, 6, 3] },
    { status: 'accepted', search: 'tools', numbers: [9, 3] },
    { status: 'all', search: 'quo-001', numbers: [12, 11, 10] },
    { status: 'all', search: '—', numbers: [] },
    { status: 'all', search: '%', numbers: [12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1] },
    { status: 'all', search: "x' OR '1'='1", numbers: [] },
  ])('$status, search $search', async ({ status, search, numbers }) => {
    const result = await listQuotes({ status, search });
    expect(numbersOf(result.data)).toEqual(numbers);
    expect(result.total).toBe(numbers.length);
  });

  test('a page holds its slice of rows and the count of all of them', async () => {
    const pages = await Promise.all([1, 2, 3].map((page) => listQuotes({ status: 'all', page, pageSize: 5 })));
    expect(pages.map((result) => numbersOf(result.data))).toEqual([
      [12, 11, 10, 9, 8],
      [7, 6, 5, 4, 3],
      [2, 1],
    ]);
    expect(pages.map((result) => result.total)).toEqual([12, 12, 12]);
    expect(await listQuotes({ status: 'sent', page: 4, pageSize: 5 })).toEqual({ data: [], total: 2 });
  });

  test('a row carries the customer or "—" and the total after the document discount', async () => {
    const rows = (await listQuotes({ status: 'all', search: 'QUO-000', pageSize: 50 })).data;
    const row = (number: number) => rows.find((candidate) => candidate.number === `QUO-000${number}`);
    expect(row(2)).toEqual({
      id: ids[1],
      number: 'QUO-0002',
      display_name: 'Thandi Mokoena',
      issue_date: '2026-01-02',
      expiry_date: '2026-01-31',
      status: 'sent',
      currency: 'ZAR',
      total: 424.8,
    });
    expect(row(1)).toMatchObject({ display_name: '—', total: 0 });
  });

  test('two lines, 2 × 100 excl. and 1 × 115 incl. VAT, with 10 % off the document list at 310.50, as its detail shows', async () => {
    const lines = [
      lineValues({ quantity: 2, unit_price: 100 }),
      lineValues({ quantity: 1, unit_price: 115, is_tax_inclusive: 1 }),
    ];
    await createQuote(quoteHeader({ number: 'Q-345', issue_date: '2026-02-01', discount_percent: 10 }), lines, false);
    const [row] = (await listQuotes({ status: 'all', search: 'Q-345' })).data;
    expect(row.total).toBe(310.5);
  });
});

describe('detail, edit load and document data', () => {
  test('the detail joins the customer and reads the lines in order', async () => {
    const detail = await getQuoteDetail(ids[1]);
    expect(detail.quote).toMatchObject({
      id: ids[1],
      number: 'QUO-0002',
      contact_name: 'Thandi Mokoena',
      contact_email: 'ap@example.co.za',
      contact_phone: '',
      contact_city: 'Durban',
      contact_vat_number: '4123456789',
      converted_to_invoice_id: null,
    });
    expect(detail.lineItems.map((line) => [line.item_description, line.sort_order])).toEqual([
      ['A', 0],
      ['B', 1],
      ['C', 2],
    ]);
  });

  test('a quote without a customer has "—" as its name and the other contact fields empty', async () => {
    const { quote } = await getQuoteDetail(ids[0]);
    const contactFields = Object.entries(quote!).filter(
      ([field]) => field.startsWith('contact_') && field !== 'contact_id',
    );
    expect(Object.fromEntries(contactFields)).toEqual({
      contact_name: '—',
      contact_email: '',
      contact_phone: '',
      contact_address_line1: '',
      contact_address_line2: '',
      contact_city: '',
      contact_province: '',
      contact_postal_code: '',
      contact_country: '',
      contact_vat_number: '',
    });
  });

  test('the document data copies the 21 printed fields in order, unchanged', async () => {
    const { quote } = await getQuoteDetail(ids[1]);
    const pdf = toQuotePdfData(quote!);
    expect(Object.keys(pdf)).toEqual([
      'number',
      'status',
      'issue_date',
      'expiry_date',
      'accepted_at',
      'declined_at',
      'currency',
      'discount_percent',
      'notes',
      'terms_and_conditions',
      'reference',
      'contact_name',
      'contact_email',
      'contact_phone',
      'contact_address_line1',
      'contact_address_line2',
      'contact_city',
      'contact_province',
      'contact_postal_code',
      'contact_country',
      'contact_vat_number',
    ]);
    expect(pdf).toMatchObject({ number: 'QUO-0002', accepted_at: null, discount_percent: 10, contact_city: 'Durban' });
  });

  test('the edit load is the plain row and its lines', async () => {
    const edit = await getQuoteForEdit(ids[1]);
    expect(edit.quote).toMatchObject({ id: ids[1], number: 'QUO-0002' });
    expect(edit.quote).not.toHaveProperty('contact_name');
    expect(edit.items.map((line) => line.sort_order)).toEqual([0, 1, 2]);
  });
});

describe('getNextQuoteNumber', () => {
  const setProfile = (profile: Partial<Record<string, string | number>>) =>
    executeSql(
      `UPDATE business_profile SET ${Object.keys(profile)
        .map((column) => `${column} = ?`)
        .join(', ')}`,
      Object.values(profile),
    );

  test('the seeded profile proposes QUO-0001 with its tax rate and currency', async () => {
    expect(await getNextQuoteNumber()).toEqual({
      number: 'QUO-0001',
      prefix: 'QUO-',
      next: 1,
      tax: 15,
      currency: 'ZAR',
    });
  });

  test.each([
    { profile: { quote_prefix: 'QUO-', quote_next_number: 7 }, proposed: { number: 'QUO-0007', next: 7 } },
    { profile: { quote_prefix: 'Off/', quote_next_number: 12345 }, proposed: { number: 'Off/12345', prefix: 'Off/' } },
    { profile: { default_tax_rate: 0, default_currency: 'USD' }, proposed: { tax: 0, currency: 'USD' } },
    { profile: { default_currency: '' }, proposed: { currency: 'ZAR' } },
  ])('from $profile', async ({ profile, proposed }) => {
    await setProfile(profile);
    expect(await getNextQuoteNumber()).toMatchObject(proposed);
  });

  test('after QUO-9999 the next quote is QUO-10000; a create that does not advance leaves the counter', async () => {
    await setProfile({ quote_prefix: 'QUO-', quote_next_number: 9999 });
    const proposed = await getNextQuoteNumber();
    expect(proposed.number).toBe('QUO-9999');
    expect((await getNextQuoteNumber()).number).toBe('QUO-9999');
    await createQuote(quoteHeader({ number: proposed.number }), [], true);
    expect((await getNextQuoteNumber()).number).toBe('QUO-10000');
    await createQuote(quoteHeader({ number: 'QUO-CUSTOM' }), [], false);
    expect((await getNextQuoteNumber()).number).toBe('QUO-10000');
  });

  test('without a profile row it proposes Q-0001 and the defaults', async () => {
    await executeSql('DELETE FROM business_profile');
    expect(await getNextQuoteNumber()).toEqual({ number: 'Q-0001', prefix: 'Q-', next: 1, tax: 15, currency: 'ZAR' });
  });
});
