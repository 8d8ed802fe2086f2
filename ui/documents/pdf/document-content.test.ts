import { describe, expect, test } from 'vitest';
import { businessProfile, invoicePdfData, quotePdfData, storedLine } from '@/test/document-fixtures';
import { invoiceContent, quoteContent, vatLabel } from './document-content';

const invoiceOf = (
  fields: Parameters<typeof invoicePdfData>[0] = {},
  items = [storedLine()],
  business = businessProfile(),
) => invoiceContent({ invoice: invoicePdfData(fields), items, business });

describe('vatLabel', () => {
  test.each([
    { rates: [15, 0], label: 'VAT (15%)' },
    { rates: [15, 15], label: 'VAT (15%)' },
    { rates: [7.5], label: 'VAT (7.5%)' },
    { rates: [15, 7.5], label: 'VAT' },
    { rates: [0, -5], label: 'VAT' },
    { rates: [], label: 'VAT' },
  ])('lines at $rates → $label', ({ rates, label }) => {
    expect(vatLabel(rates.map((tax_rate) => storedLine({ tax_rate })))).toBe(label);
  });
});

describe('line cells', () => {
  test.each([
    { inclusive: 1, amount: 'R 230.00' },
    { inclusive: 0, amount: 'R 264.50' },
    // Anything but the integer 1 is exclusive, as the SQL reads it.
    { inclusive: 2, amount: 'R 264.50' },
  ])('2 × R 115.00 at 15 % with is_tax_inclusive $inclusive shows $amount', ({ inclusive, amount }) => {
    const [cells] = invoiceOf({}, [
      storedLine({ id: 'l1', quantity: 2, unit_price: 115, is_tax_inclusive: inclusive }),
    ]).lines;
    expect(cells).toEqual({
      key: 'l1',
      description: 'Item',
      quantity: '2',
      rate: 'R 115.00',
      tax: '15%',
      discount: '—',
      amount,
    });
  });

  test('quantities, rates and discounts in plain digits, in the cells and the totals labels', () => {
    const items = [storedLine({ id: 'l1', quantity: 1e22, unit_price: 1, tax_rate: 1e-7, discount_percent: 2e21 })];
    const content = invoiceOf({ discount_percent: 1e-7 }, items);
    expect(content.lines[0]).toMatchObject({
      quantity: '10000000000000000000000',
      tax: '0.0000001%',
      discount: '2000000000000000000000%',
    });
    expect([content.vatLabel, content.discountLabel]).toEqual(['VAT (0.0000001%)', 'Less: Discount (0.0000001%)']);
  });

  test('a line amount ignores the document discount; the totals apply it to the base and the VAT', () => {
    const items = [storedLine({ quantity: 4, unit_price: 250, discount_percent: 0 })];
    const content = invoiceOf({ discount_percent: 10 }, items);
    expect(content.lines[0].amount).toBe('R 1,150.00');
    const { totals, money } = content;
    expect(
      [totals.subtotal, totals.docDiscount, totals.taxableAmount, totals.taxTotal, totals.total].map(money),
    ).toEqual(['R 1,000.00', 'R 100.00', 'R 900.00', 'R 135.00', 'R 1,035.00']);
  });
});

describe('business and customer', () => {
  test('an unnamed business reads "My Business" in the header and nothing in the footer', () => {
    const content = invoiceOf({}, [], businessProfile({ name: '', website: '', phone: '' }));
    expect([content.businessName, content.footerName, content.businessContact]).toEqual(['My Business', '', '']);
  });

  test.each([
    { website: 'brellin.co.za', phone: '021 555 0101', line: 'brellin.co.za  ·  021 555 0101' },
    { website: '', phone: '021 555 0101', line: '021 555 0101' },
    { website: 'brellin.co.za', phone: '', line: 'brellin.co.za' },
  ])('website "$website" and phone "$phone" → "$line"', ({ website, phone, line }) => {
    expect(invoiceOf({}, [], businessProfile({ website, phone })).businessContact).toBe(line);
  });

  test.each([
    { fields: { bank_branch_code: '250655', bank_name: '', bank_account_number: '' }, shown: [] },
    {
      fields: { bank_name: 'FNB', bank_account_number: '', bank_branch_code: '', bank_account_type: '' },
      shown: ['Bank FNB'],
    },
    {
      fields: {},
      shown: ['Bank FNB', 'Account No. 62000000001', 'Branch Code 250655', 'Account Type Cheque'],
    },
  ])('banking details $shown', ({ fields, shown }) => {
    const { banking } = invoiceOf({}, [], businessProfile(fields));
    expect(banking.map(({ label, value }) => `${label} ${value}`)).toEqual(shown);
  });

  test('the address joins what is set; the VAT number and the PO number only when set', () => {
    const content = invoiceOf({
      contact_address_line1: '',
      contact_city: 'Durban',
      contact_province: 'KwaZulu-Natal',
      po_number: 'PO-7',
    });
    expect([content.customerAddress, content.customerVat, content.reference]).toEqual([
      'Durban, KwaZulu-Natal',
      '4123456789',
      { label: 'PO: ', value: 'PO-7' },
    ]);
    const bare = invoiceOf({
      contact_address_line1: '',
      contact_city: '',
      contact_province: '',
      contact_vat_number: '',
    });
    expect([bare.customerAddress, bare.customerVat, bare.reference]).toEqual(['', '', undefined]);
  });

  test("the document's own terms win over the business's; the business's fill in", () => {
    const business = businessProfile({ terms_and_conditions: 'Payment within 30 days.' });
    expect(invoiceOf({ terms_and_conditions: 'Cash only.' }, [], business).terms).toBe('Cash only.');
    expect(invoiceOf({}, [], business).terms).toBe('Payment within 30 days.');
  });
});

describe('dates', () => {
  test('invoice: issued, due and paid in the en-ZA form', () => {
    const content = invoiceOf({ issue_date: '2024-03-05', due_date: '', paid_at: '2024-03-20T09:00:00.000Z' });
    expect([content.issued, content.until, content.paid]).toEqual([
      '05 Mar 2024',
      { label: 'Due: ', value: '—' },
      '20 Mar 2024',
    ]);
    expect(invoiceOf({ paid_at: null }).paid).toBeUndefined();
  });

  test.each([
    { accepted_at: '2025-06-02', declined_at: null, decision: 'Accepted 02 Jun 2025' },
    { accepted_at: null, declined_at: '2025-06-03', decision: 'Declined 03 Jun 2025' },
    { accepted_at: '2025-06-02', declined_at: '2025-06-03', decision: 'Accepted 02 Jun 2025' },
    { accepted_at: null, declined_at: null, decision: '' },
  ])('quote decided $accepted_at / $declined_at → "$decision"', ({ accepted_at, declined_at, decision }) => {
    const content = quoteContent({
      quote: quotePdfData({ accepted_at, declined_at }),
      items: [],
      business: businessProfile(),
    });
    expect(content.decision).toBe(decision);
  });

  test('quote: valid until the expiry date, the reference when set; a quote without a customer shows "—" alone', () => {
    const quote = quotePdfData({
      expiry_date: '2026-04-04',
      reference: 'Job 12',
      contact_name: '—',
      contact_address_line1: '',
      contact_city: '',
      contact_province: '',
      contact_vat_number: '',
    });
    const content = quoteContent({ quote, items: [], business: businessProfile() });
    expect([
      content.until,
      content.reference,
      content.customerName,
      content.customerAddress,
      content.customerVat,
    ]).toEqual([{ label: 'Valid Until: ', value: '04 Apr 2026' }, { label: 'Ref: ', value: 'Job 12' }, '—', '', '']);
  });
});
