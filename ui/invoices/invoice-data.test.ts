import { beforeAll, describe, expect, onTestFinished, test } from 'vitest';
import { executeSql, selectRows } from '@/data/database';
import type { InvoiceStatus } from '@/data/records';
import { calculateDocumentTotals, toDisplayLineItems } from '@/documents/lines/line-items';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { exportInvoiceRows, getInvoiceDetail, listInvoices, type InvoiceStatusFilter } from './invoice-data';
import { sqlAmountPaid, sqlInvoiceFigures, sqlOutstanding } from './invoice-amounts';
import { createInvoice } from './invoice-writes';

useRealDatabase();

// Twelve invoices: numbers INV-0001.. with issue dates one day apart, so newest first is INV-0012 down.
const statuses: InvoiceStatus[] = [
  'draft',
  'sent',
  'sent',
  'overdue',
  'paid',
  'partiallyPaid',
  'void',
  'void',
  'draft',
  'sent',
  'paid',
  'draft',
];
const ids: string[] = [];

beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await insertCustomer('customer-2', 'Parts, Tools & Co');
  for (const [index, status] of statuses.entries()) {
    const header = invoiceHeader({
      number: `INV-${String(index + 1).padStart(4, '0')}`,
      status,
      issue_date: `2026-03-${String(index + 1).padStart(2, '0')}`,
      contact_id: index % 3 === 0 ? 'customer-2' : 'customer-1',
      discount_percent: 10,
    });
    ids.push(await createInvoice(header, index === 0 ? workedLines : [], false));
  }
});

const numbersOf = (rows: { number: string }[]) => rows.map((row) => Number(row.number.slice(4)));

describe('listInvoices', () => {
  test.each<{ status: InvoiceStatusFilter; search?: string; numbers: number[] }>([
    { status: 'all', numbers: [12, 11, 10, 9, 6, 5, 4, 3, 2, 1] },
    { status: 'void', numbers: [8, 7] },
    { status: 'paid', numbers: [11, 5] },
    { status: 'partiallyPaid', numbers: [6] },
    { status: 'all', search: 'tools', numbers: [10, 4, 1] },
    { status: 'all', search: 'inv-001', numbers: [12, 11, 10] },
    { status: 'sent', search: 'MOKOENA', numbers: [3, 2] },
    { status: 'all', search: '%', numbers: [12, 11, 10, 9, 6, 5, 4, 3, 2, 1] },
    { status: 'all', search: 'INV-000_', numbers: [9, 6, 5, 4, 3, 2, 1] },
    { status: 'all', search: 'nobody', numbers: [] },
  ])('$status, search $search', async ({ status, search, numbers }) => {
    const result = await listInvoices({ status, search });
    expect(numbersOf(result.data)).toEqual(numbers);
    expect(result.total).toBe(numbers.length);
  });

  test('a page holds its slice of rows and the count of all of them', async () => {
    const pages = await Promise.all([1, 2, 3, 4].map((page) => listInvoices({ status: 'all', page, pageSize: 3 })));
    expect(pages.map((result) => numbersOf(result.data))).toEqual([[12, 11, 10], [9, 6, 5], [4, 3, 2], [1]]);
    expect(pages.map((result) => result.total)).toEqual([10, 10, 10, 10]);
    expect(await listInvoices({ status: 'all', page: 9, pageSize: 3 })).toEqual({ data: [], total: 10 });
  });

  test('rows carry the customer, the total after the document discount, the payments and what is owed', async () => {
    await executeSql(
      "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES ('pay-1', ?, 100, '2026-03-09', 'now')",
      [ids[0]],
    );
    const [first] = (await listInvoices({ status: 'all', search: 'INV-0001' })).data;
    expect(first).toEqual({
      id: ids[0],
      number: 'INV-0001',
      display_name: 'Parts, Tools & Co',
      issue_date: '2026-03-01',
      due_date: '2026-04-04',
      status: 'draft',
      currency: 'ZAR',
      total: 424.8,
      amount_paid: 100,
      outstanding: 324.8,
    });
    const invoiceWithoutLines = (await listInvoices({ status: 'all', search: 'INV-0002' })).data[0];
    expect([invoiceWithoutLines.total, invoiceWithoutLines.amount_paid, invoiceWithoutLines.outstanding]).toEqual([
      0, 0, 0,
    ]);
  });
});

describe('exportInvoiceRows', () => {
  test('the figures after the document discount agree with calculateDocumentTotals', async () => {
    const [row] = await exportInvoiceRows('draft', 'INV-0001');
    const lines = toDisplayLineItems((await getInvoiceDetail(ids[0])).lineItems);
    const totals = calculateDocumentTotals(lines, 10);
    expect(Object.keys(row)).toEqual([
      'number',
      'display_name',
      'issue_date',
      'due_date',
      'status',
      'currency',
      'po_number',
      'reference',
      'doc_discount_percent',
      'subtotal_excl_vat',
      'vat_amount',
      'total',
      'amount_paid',
      'outstanding',
    ]);
    expect(row).toMatchObject({
      number: 'INV-0001',
      display_name: 'Parts, Tools & Co',
      doc_discount_percent: 10,
      amount_paid: 100,
    });
    expect(row.subtotal_excl_vat).toBeCloseTo(totals.taxableAmount, 9);
    expect(row.vat_amount).toBeCloseTo(totals.taxTotal, 9);
    expect(row.total).toBeCloseTo(totals.total, 9);
    expect(row.outstanding).toBeCloseTo(totals.total - 100, 9);
    expect([totals.taxableAmount, totals.taxTotal, totals.total].map((figure) => figure.toFixed(2))).toEqual([
      '387.00',
      '37.80',
      '424.80',
    ]);
  });

  // Sums whose doubles depend on the order they are added in, and amounts that sit on half a cent.
  test("one pass over every invoice's lines gives exactly the figures each invoice's own sums give", async () => {
    const lines = [
      lineValues({ quantity: 3, unit_price: 1e16, tax_rate: 0 }),
      lineValues({ quantity: 1, unit_price: 0.1, is_tax_inclusive: 1 }),
      lineValues({ quantity: 2, unit_price: -1.5e16, tax_rate: 0 }),
      lineValues({ quantity: 1, unit_price: 0.2, discount_percent: 12.5 }),
      lineValues({ quantity: 7, unit_price: 53.325, tax_rate: 14 }),
    ];
    onTestFinished(() => executeSql("DELETE FROM invoices WHERE number LIKE 'INV-09%'"));
    for (const [index, discount_percent] of [0, 12.5, 33.333].entries()) {
      const header = invoiceHeader({
        number: `INV-09${index}`,
        status: 'sent',
        issue_date: '2026-04-01',
        discount_percent,
      });
      const id = await createInvoice(header, index === 2 ? [...lines].reverse() : lines, false);
      await executeSql(
        "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, 0.105, '2026-04-02', 'now')",
        [`p-${id}`, id],
      );
    }
    const ownSums = await selectRows(
      `SELECT i.number, ${sqlInvoiceFigures.taxableAmount} as subtotal_excl_vat, ${sqlInvoiceFigures.taxTotal} as vat_amount, ` +
        `${sqlInvoiceFigures.total} as total, ${sqlAmountPaid} as amount_paid, ${sqlOutstanding} as outstanding ` +
        "FROM invoices i WHERE i.status != 'void' ORDER BY i.issue_date DESC, i.id DESC",
    );
    const exported = (await exportInvoiceRows('all')).map(
      ({ number, subtotal_excl_vat, vat_amount, total, amount_paid, outstanding }) => ({
        number,
        subtotal_excl_vat,
        vat_amount,
        total,
        amount_paid,
        outstanding,
      }),
    );
    expect(exported).toEqual(ownSums);
  });

  test('selects like the list, without paging', async () => {
    expect(numbersOf(await exportInvoiceRows('all'))).toEqual([12, 11, 10, 9, 6, 5, 4, 3, 2, 1]);
    expect(numbersOf(await exportInvoiceRows('void', 'INV'))).toEqual([8, 7]);
    expect(await exportInvoiceRows('all', 'nobody')).toEqual([]);
  });
});
