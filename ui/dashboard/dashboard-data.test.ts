import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { executeSql } from '@/data/database';
import type { InvoiceStatus } from '@/data/records';
import { lineItemsInsert, type LineValues } from '@/documents/lines/line-items';
import { markInvoicePaid } from '@/invoices/invoice-writes';
import { freezeDate } from '@/test/frozen-date';
import { insertCustomer, lineValues } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { dashboardDates, getDashboardStats, getRecentInvoices } from './dashboard-data';

const database = useRealDatabase();

// UTC+2 all year. At 00:30 local on 1 December the UTC date is still 30 November, and the local
// month began at 22:00 UTC on 30 November.
const zoneBefore = process.env.TZ;
const now = '2026-11-30T22:30:00.000Z';
beforeAll(() => {
  process.env.TZ = 'Africa/Johannesburg';
  freezeDate(now);
});
afterAll(() => {
  vi.useRealTimers();
  if (zoneBefore === undefined) delete process.env.TZ;
  else process.env.TZ = zoneBefore;
});

interface SeededInvoice {
  status: InvoiceStatus;
  due: string;
  paidAt?: string;
  discount?: number;
  lines?: LineValues[];
  payments?: number[];
}

let seeded = 0;
async function seedInvoice({
  status,
  due,
  paidAt,
  discount = 0,
  lines = [],
  payments = [],
}: SeededInvoice): Promise<string> {
  seeded += 1;
  const id = `inv-${seeded}`;
  const created = `2026-11-01T00:00:${String(seeded).padStart(2, '0')}.000Z`;
  await executeSql(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, paid_at, contact_id, discount_percent, created_at, updated_at) ' +
      "VALUES (?, ?, ?, '2026-11-01', ?, ?, 'customer-1', ?, ?, ?)",
    [id, `INV-${String(seeded).padStart(4, '0')}`, status, due, paidAt ?? null, discount, created, created],
  );
  const insert = lineItemsInsert('invoice_id', id, lines, created);
  if (insert) await executeSql(insert.sql, insert.params);
  for (const [index, amount] of payments.entries()) {
    await executeSql(
      "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ?, '2026-11-20', 'now')",
      [`${id}-pay-${index}`, id, amount],
    );
  }
  return id;
}

const gross115 = [lineValues({ unit_price: 100 })];

test('today is the UTC date and the month starts at local midnight on the first, written in UTC', () => {
  expect(dashboardDates(new Date())).toEqual({ today: '2026-11-30', monthStart: '2026-11-30T22:00:00.000Z' });
});

describe('getDashboardStats', () => {
  test('an empty book gives four zeros', async () => {
    expect(await getDashboardStats()).toEqual({ outstanding: 0, overdueCount: 0, monthRevenue: 0, pendingQuotes: 0 });
  });

  describe('over a book of invoices and quotes', () => {
    const ids: Record<string, string> = {};
    // Each invoice with what it adds to Outstanding, whether it is overdue and what it adds to This Month.
    const book: (SeededInvoice & { name: string; outstanding: number; overdue: boolean; month: number })[] = [
      {
        name: 'draft past due',
        status: 'draft',
        due: '2026-11-29',
        lines: gross115,
        outstanding: 115,
        overdue: false,
        month: 0,
      },
      {
        name: 'sent, due today (UTC)',
        status: 'sent',
        due: '2026-11-30',
        lines: gross115,
        outstanding: 115,
        overdue: false,
        month: 0,
      },
      {
        name: 'sent, due yesterday, part paid',
        status: 'sent',
        due: '2026-11-29',
        lines: gross115,
        payments: [15],
        outstanding: 100,
        overdue: true,
        month: 0,
      },
      {
        name: 'partiallyPaid, inclusive line, two payments',
        status: 'partiallyPaid',
        due: '2026-11-29',
        lines: [lineValues({ unit_price: 200, is_tax_inclusive: 1 })],
        payments: [30, 20],
        outstanding: 150,
        overdue: true,
        month: 0,
      },
      {
        name: 'status overdue, due later',
        status: 'overdue',
        due: '2026-12-05',
        lines: gross115,
        outstanding: 115,
        overdue: false,
        month: 0,
      },
      {
        name: 'status overdue, no lines',
        status: 'overdue',
        due: '2026-11-01',
        outstanding: 0,
        overdue: true,
        month: 0,
      },
      {
        name: 'paid at local midnight',
        status: 'paid',
        due: '2026-11-01',
        paidAt: '2026-11-30T22:00:00.000Z',
        lines: gross115,
        outstanding: 0,
        overdue: false,
        month: 115,
      },
      {
        name: 'paid a moment before',
        status: 'paid',
        due: '2026-11-01',
        paidAt: '2026-11-30T21:59:59.999Z',
        lines: gross115,
        outstanding: 0,
        overdue: false,
        month: 0,
      },
      {
        name: 'paid, with a document discount',
        status: 'paid',
        due: '2026-11-01',
        paidAt: '2026-11-30T22:15:00.000Z',
        discount: 10,
        lines: gross115,
        outstanding: 0,
        overdue: false,
        month: 103.5,
      },
      { name: 'void', status: 'void', due: '2026-11-01', lines: gross115, outstanding: 0, overdue: false, month: 0 },
      {
        name: 'sent, discounted line and document discount',
        status: 'sent',
        due: '2026-12-30',
        discount: 10,
        lines: [lineValues({ quantity: 2, unit_price: 100, discount_percent: 50 })],
        outstanding: 103.5,
        overdue: false,
        month: 0,
      },
    ];
    const expected = {
      outstanding: book.reduce((sum, invoice) => sum + invoice.outstanding, 0),
      overdueCount: book.filter((invoice) => invoice.overdue).length,
      monthRevenue: book.reduce((sum, invoice) => sum + invoice.month, 0),
      pendingQuotes: 2,
    };

    beforeAll(async () => {
      await insertCustomer('customer-1', 'Thandi Mokoena');
      for (const invoice of book) ids[invoice.name] = await seedInvoice(invoice);
      for (const [index, status] of ['draft', 'sent', 'accepted', 'declined', 'expired', 'invoiced'].entries()) {
        await executeSql(
          "INSERT INTO quotes (id, number, status, issue_date, expiry_date, created_at, updated_at) VALUES (?, ?, ?, '2026-11-01', '2026-12-01', 'now', 'now')",
          [`quote-${index}`, `QUO-${index}`, status],
        );
      }
    });

    test('the four figures follow status, due date, paid moment, lines and payments', async () => {
      const stats = await getDashboardStats();
      expect(stats).toEqual({
        outstanding: expect.closeTo(expected.outstanding, 9),
        overdueCount: expected.overdueCount,
        monthRevenue: expect.closeTo(expected.monthRevenue, 9),
        pendingQuotes: expected.pendingQuotes,
      });
    });

    test('the eight newest invoices that are not void, with their totals after the document discount', async () => {
      const rows = await getRecentInvoices();
      const newestFirst = book
        .filter((invoice) => invoice.status !== 'void')
        .reverse()
        .slice(0, 8);
      expect(rows.map((row) => row.id)).toEqual(newestFirst.map((invoice) => ids[invoice.name]));
      expect(rows[0]).toEqual({
        id: ids['sent, discounted line and document discount'],
        number: 'INV-0011',
        display_name: 'Thandi Mokoena',
        due_date: '2026-12-30',
        status: 'sent',
        currency: 'ZAR',
        total_amount: 103.5,
      });
      expect(rows.find((row) => row.id === ids['status overdue, no lines'])?.total_amount).toBe(0);
    });

    test('a failing statement rejects the read and the later statements are not sent', async () => {
      const sent: string[] = [];
      setInvokeTransport((command, args) => {
        const query = String((args as { query?: string } | undefined)?.query ?? '');
        sent.push(query);
        if (query.includes('due_date < ?'))
          return Promise.reject('error returned from database: (code: 5) database is locked');
        return database.bridge.invoke(command, args);
      });
      try {
        await expect(getDashboardStats()).rejects.toBe('error returned from database: (code: 5) database is locked');
      } finally {
        setInvokeTransport(database.bridge.invoke);
      }
      expect(sent.filter(Boolean)).toHaveLength(2);
    });

    test('"Mark Paid" moves an invoice\'s total from Outstanding to This Month', async () => {
      await markInvoicePaid(ids['sent, due today (UTC)']);
      const stats = await getDashboardStats();
      expect(stats.outstanding).toBeCloseTo(expected.outstanding - 115, 9);
      expect(stats.monthRevenue).toBeCloseTo(expected.monthRevenue + 115, 9);
    });
  });
});
