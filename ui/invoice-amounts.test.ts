import { beforeAll, describe, expect, test } from 'vitest';
import { getDashboardStats } from '@/dashboard/dashboard-data';
import { executeSql, selectRows } from '@/data/database';
import { toFixedTwo } from '@/data/money';
import type { InvoiceStatus } from '@/data/records';
import { exportInvoiceRows, listInvoices } from '@/invoices/invoice-data';
import { createInvoice, markInvoicePaid } from '@/invoices/invoice-writes';
import { insertCustomer, invoiceHeader, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

// Each invoice is the worked one with 10 % off, R 424.80, with the payments recorded against it
// elsewhere; "Mark Paid" records none.
const invoices: { status: InvoiceStatus; payments: number[]; paid: string; owed: string }[] = [
  { status: 'draft', payments: [], paid: '0.00', owed: '424.80' },
  { status: 'sent', payments: [100.5], paid: '100.50', owed: '324.30' },
  { status: 'partiallyPaid', payments: [100, 0.005], paid: '100.01', owed: '324.79' },
  { status: 'overdue', payments: [500], paid: '500.00', owed: '-75.20' },
  { status: 'paid', payments: [], paid: '424.80', owed: '0.00' },
  { status: 'paid', payments: [100], paid: '424.80', owed: '0.00' },
  { status: 'void', payments: [], paid: '0.00', owed: '0.00' },
  { status: 'void', payments: [20], paid: '20.00', owed: '0.00' },
];
const numberOf = (index: number) => `INV-${String(index + 1).padStart(4, '0')}`;

beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  for (const [index, { status, payments }] of invoices.entries()) {
    const header = invoiceHeader({ number: numberOf(index), status, discount_percent: 10 });
    const id = await createInvoice(header, workedLines, false);
    for (const [at, amount] of payments.entries()) {
      await executeSql(
        "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ?, '2026-03-09', 'now')",
        [`${id}-${at}`, id, amount],
      );
    }
  }
});

describe('what an invoice has paid and still owes', () => {
  test.each(invoices.map((invoice, index) => ({ ...invoice, number: numberOf(index) })))(
    '$status with payments $payments: paid $paid, owes $owed in the list and the CSV',
    async ({ status, number, paid, owed }) => {
      const [listed] = (await listInvoices({ status, search: number })).data;
      const [exported] = await exportInvoiceRows(status, number);
      for (const row of [listed, exported]) {
        expect([row.total, row.amount_paid, row.outstanding].map(toFixedTwo)).toEqual(['424.80', paid, owed]);
      }
    },
  );

  test("the dashboard's Outstanding is what the unpaid invoices owe", async () => {
    const owed = invoices
      .filter(({ status }) => status !== 'paid' && status !== 'void')
      .map(({ owed }) => Number(owed));
    expect((await getDashboardStats()).outstanding).toBeCloseTo(
      owed.reduce((sum, amount) => sum + amount, 0),
      9,
    );
  });

  test('"Mark Paid" writes no payment, and the invoice owes nothing from then on', async () => {
    const [sent] = (await listInvoices({ status: 'sent' })).data;
    await markInvoicePaid(sent.id);
    const [listed] = (await listInvoices({ status: 'paid', search: sent.number })).data;
    expect([listed.amount_paid, listed.outstanding]).toEqual([424.8, 0]);
    expect(await selectRows('SELECT amount FROM payments WHERE invoice_id = ?', [sent.id])).toEqual([
      { amount: 100.5 },
    ]);
  });
});
