import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import type { QuoteStatus } from '@/data/records';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { getNextQuoteNumber, getQuoteDetail, listQuotes, type QuoteStatusFilter } from './quote-data';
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

describe('getQuoteDetail', () => {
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
});

describe('getNextQuoteNumber', () => {
  test('after QUO-9999 the next quote is QUO-10000; a create that does not advance leaves the counter', async () => {
    await executeSql("UPDATE business_profile SET quote_prefix = 'QUO-', quote_next_number = 9999");
    const proposed = await getNextQuoteNumber();
    expect(proposed.number).toBe('QUO-9999');
    expect((await getNextQuoteNumber()).number).toBe('QUO-9999');
    await createQuote(quoteHeader({ number: proposed.number }), [], true);
    expect((await getNextQuoteNumber()).number).toBe('QUO-10000');
    await createQuote(quoteHeader({ number: 'QUO-CUSTOM' }), [], false);
    expect((await getNextQuoteNumber()).number).toBe('QUO-10000');
  });
});
