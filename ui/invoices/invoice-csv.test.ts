import { describe, expect, test } from 'vitest';
import { csvAmount, csvField, invoiceCsvFileName, invoiceCsvText } from './invoice-csv';
import type { InvoiceExportRow } from './invoice-data';

const header =
  'Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,' +
  'Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference';

const row = (fields: Partial<InvoiceExportRow>): InvoiceExportRow => ({
  number: 'INV-0001',
  display_name: 'Thandi',
  issue_date: '2026-03-05',
  due_date: '2026-04-04',
  status: 'sent',
  currency: 'ZAR',
  po_number: '',
  reference: '',
  doc_discount_percent: 10,
  subtotal_excl_vat: 387,
  vat_amount: 37.8,
  total: 424.8,
  amount_paid: 0,
  outstanding: 424.8,
  ...fields,
});

describe('invoiceCsvText', () => {
  test.each([
    { what: 'no rows: the header alone, without a line end', rows: [], text: header },
    {
      what: 'the worked invoice with 10 % off',
      rows: [row({})],
      text: `${header}\r\nINV-0001,Thandi,2026-03-05,2026-04-04,sent,387.00,37.80,10.00,424.80,0.00,424.80,,`,
    },
    {
      what: 'a comma, a doubled quote and a line feed are quoted; a carriage return and blanks are not',
      rows: [row({ display_name: 'Parts, Tools & Co', reference: 'Ref "A"', po_number: 'PO\n7', number: ' INV\r9 ' })],
      text: `${header}\r\n INV\r9 ,"Parts, Tools & Co",2026-03-05,2026-04-04,sent,387.00,37.80,10.00,424.80,0.00,424.80,"PO\n7","Ref ""A"""`,
    },
    {
      what: 'the stored status, unicode and the missing-customer dash unchanged',
      rows: [
        row({ display_name: '—', status: 'partiallyPaid' }),
        row({ number: 'INV-0002', display_name: 'Ünïcødé 🚀' }),
      ],
      text: `${header}\r\nINV-0001,—,2026-03-05,2026-04-04,partiallyPaid,387.00,37.80,10.00,424.80,0.00,424.80,,\r\nINV-0002,Ünïcødé 🚀,2026-03-05,2026-04-04,sent,387.00,37.80,10.00,424.80,0.00,424.80,,`,
    },
  ])('$what', ({ rows, text }) => {
    expect(invoiceCsvText(rows)).toBe(text);
  });
});

describe('csvAmount', () => {
  test.each<[number | null, string | undefined]>([
    [0.125, '0.13'],
    [-0.125, '-0.13'],
    [2.675, '2.67'], // stored just below the half
    [1234567.891, '1234567.89'],
    [-0.001, '-0.00'],
    [-0, '0.00'],
    [1e21, '1000000000000000000000.00'],
    [null, undefined],
    [Number.NaN, undefined],
  ])('%s → %s', (value, text) => {
    expect(csvAmount(value)).toBe(text);
  });
});

describe('csvField and file name', () => {
  test('an absent value is written as nothing; numbers as their text', () => {
    expect([csvField(null), csvField(undefined), csvField(''), csvField(7)]).toEqual(['', '', '', '7']);
  });

  test.each([
    ['all', '2026-03-05T21:59:00.000Z', 'invoices-all-2026-03-05.csv'],
    ['partiallyPaid', '2026-12-31T23:59:59.999Z', 'invoices-partiallyPaid-2026-12-31.csv'],
  ])('tab %s at %s', (tab, now, name) => {
    expect(invoiceCsvFileName(tab, new Date(now))).toBe(name);
  });
});
