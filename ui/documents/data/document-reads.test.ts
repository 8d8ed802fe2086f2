import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import type { LineItem } from '@/data/records';
import { lineGrossAmount, toDisplayLineItems } from '@/documents/lines/line-items';
import { getInvoiceDetail, getInvoiceForEdit, getNextInvoiceNumber } from '@/invoices/invoice-data';
import { toInvoicePdfData } from '@/invoices/invoice-pdf-data';
import { getNextQuoteNumber, getQuoteDetail, getQuoteForEdit } from '@/quotes/quote-data';
import { toQuotePdfData } from '@/quotes/quote-pdf-data';
import { invoiceKind, quoteKind } from '@/test/document-kinds';
import { insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

test.each([
  { read: 'getInvoiceDetail', run: getInvoiceDetail, kind: 'invoice' },
  { read: 'getInvoiceForEdit', run: getInvoiceForEdit, kind: 'invoice' },
  { read: 'getQuoteDetail', run: getQuoteDetail, kind: 'quote' },
  { read: 'getQuoteForEdit', run: getQuoteForEdit, kind: 'quote' },
] as const)('$read of a missing id has no $kind and no lines', async ({ run, kind }) => {
  expect(Object.values(await run(`no-such-${kind}`))).toEqual([undefined, []]);
});

interface Stored {
  row?: object;
  lines: LineItem[];
}

const kinds = [
  {
    ...invoiceKind,
    number: 'INV-0002',
    detail: async (id: string): Promise<Stored> => {
      const { invoice, lineItems } = await getInvoiceDetail(id);
      return { row: invoice, lines: lineItems };
    },
    edit: async (id: string): Promise<Stored> => {
      const { invoice, items } = await getInvoiceForEdit(id);
      return { row: invoice, lines: items };
    },
    pdf: async (id: string): Promise<object> => toInvoicePdfData((await getInvoiceDetail(id)).invoice!),
    // Before the customer's fields, which both kinds print alike.
    printed: [
      'number',
      'status',
      'issue_date',
      'due_date',
      'paid_at',
      'currency',
      'discount_percent',
      'notes',
      'terms_and_conditions',
      'po_number',
      'reference',
    ],
    unsetPrinted: { paid_at: null },
    unsetDetail: {},
    nextNumber: getNextInvoiceNumber,
    seeded: { number: 'INV-0001', prefix: 'INV-', next: 1, terms: 30, tax: 15, currency: 'ZAR' },
    withoutProfile: { number: 'INV-0001', prefix: 'INV-', next: 1, terms: 30, tax: 15, currency: 'ZAR' },
  },
  {
    ...quoteKind,
    number: 'QUO-0002',
    detail: async (id: string): Promise<Stored> => {
      const { quote, lineItems } = await getQuoteDetail(id);
      return { row: quote, lines: lineItems };
    },
    edit: async (id: string): Promise<Stored> => {
      const { quote, items } = await getQuoteForEdit(id);
      return { row: quote, lines: items };
    },
    pdf: async (id: string): Promise<object> => toQuotePdfData((await getQuoteDetail(id)).quote!),
    printed: [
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
    ],
    unsetPrinted: { accepted_at: null },
    unsetDetail: { converted_to_invoice_id: null },
    nextNumber: getNextQuoteNumber,
    seeded: { number: 'QUO-0001', prefix: 'QUO-', next: 1, tax: 15, currency: 'ZAR' },
    withoutProfile: { number: 'Q-0001', prefix: 'Q-', next: 1, tax: 15, currency: 'ZAR' },
  },
];

const printedContact = [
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
];

const ids: Record<string, string> = {};
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  for (const kind of kinds)
    ids[kind.noun] = await kind.store({ number: kind.number, discount_percent: 10 }, workedLines);
});

describe.each(kinds)('the $noun detail, edit load and document data', (kind) => {
  test('the detail joins the customer and reads the lines in order', async () => {
    const { row, lines } = await kind.detail(ids[kind.noun]);
    expect(row).toMatchObject({
      id: ids[kind.noun],
      number: kind.number,
      contact_name: 'Thandi Mokoena',
      contact_email: 'ap@example.co.za',
      contact_phone: '',
      contact_city: 'Durban',
      contact_country: 'South Africa',
      contact_vat_number: '4123456789',
      ...kind.unsetPrinted,
      ...kind.unsetDetail,
    });
    expect(lines.map((line) => [line.item_description, line.sort_order])).toEqual([
      ['A', 0],
      ['B', 1],
      ['C', 2],
    ]);
    expect(lines.reduce((sum, line) => sum + lineGrossAmount(toDisplayLineItems([line])[0]), 0)).toBeCloseTo(472, 9);
  });

  test('the document data copies the 21 printed fields in order, unchanged', async () => {
    const pdf = await kind.pdf(ids[kind.noun]);
    expect(Object.keys(pdf)).toEqual([...kind.printed, ...printedContact]);
    expect(pdf).toMatchObject({
      number: kind.number,
      discount_percent: 10,
      contact_city: 'Durban',
      ...kind.unsetPrinted,
    });
  });

  test('the edit load is the plain row and its lines', async () => {
    const { row, lines } = await kind.edit(ids[kind.noun]);
    expect(row).toMatchObject({ id: ids[kind.noun], number: kind.number });
    expect(row).not.toHaveProperty('contact_name');
    expect(lines.map((line) => line.sort_order)).toEqual([0, 1, 2]);
  });
});

describe('the next number', () => {
  const setProfile = (profile: Partial<Record<string, string | number>>) =>
    executeSql(
      `UPDATE business_profile SET ${Object.keys(profile)
        .map((column) => `${column} = ?`)
        .join(', ')}`,
      Object.values(profile),
    );

  test.each(kinds)('the seeded profile proposes $seeded.number with its terms, tax rate and currency', async (kind) => {
    expect(await kind.nextNumber()).toEqual(kind.seeded);
  });

  const [invoices, quotes] = kinds;
  test.each([
    {
      kind: invoices,
      profile: { invoice_prefix: 'INV-', invoice_next_number: 7 },
      proposed: { number: 'INV-0007', next: 7, currency: 'ZAR' },
    },
    {
      kind: invoices,
      profile: { invoice_prefix: 'INV-', invoice_next_number: 12345 },
      proposed: { number: 'INV-12345', next: 12345 },
    },
    { kind: invoices, profile: { invoice_prefix: 'INV-', invoice_next_number: 42 }, proposed: { number: 'INV-0042' } },
    {
      kind: invoices,
      profile: { invoice_prefix: '', invoice_next_number: 1, default_currency: '' },
      proposed: { number: '0001', prefix: '', currency: 'ZAR' },
    },
    {
      kind: invoices,
      profile: { invoice_prefix: 'Fak/', payment_terms_days: 0, default_tax_rate: 7.5, default_currency: 'USD' },
      proposed: { prefix: 'Fak/', terms: 0, tax: 7.5, currency: 'USD' },
    },
    {
      kind: quotes,
      profile: { quote_prefix: 'QUO-', quote_next_number: 7 },
      proposed: { number: 'QUO-0007', next: 7 },
    },
    {
      kind: quotes,
      profile: { quote_prefix: 'Off/', quote_next_number: 12345 },
      proposed: { number: 'Off/12345', prefix: 'Off/' },
    },
    { kind: quotes, profile: { default_tax_rate: 0, default_currency: 'USD' }, proposed: { tax: 0, currency: 'USD' } },
    { kind: quotes, profile: { default_currency: '' }, proposed: { currency: 'ZAR' } },
  ])('for the $kind.noun from $profile', async ({ kind, profile, proposed }) => {
    await setProfile(profile);
    expect(await kind.nextNumber()).toMatchObject(proposed);
  });

  test.each(kinds)(
    'without a profile row, the $noun number is $withoutProfile.number with the defaults',
    async (kind) => {
      await executeSql('DELETE FROM business_profile');
      expect(await kind.nextNumber()).toEqual(kind.withoutProfile);
    },
  );
});
