import { describe, expect, test } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { selectRows, type SqlValue } from '@/data/database';
import { dashboardStatements, getDashboardStats, getRecentInvoices } from '@/dashboard/dashboard-data';
import { getInvoiceDetail, listInvoices } from '@/invoices/invoice-data';
import { listPurchaseOrders } from '@/purchasing/purchase-order-data';
import { listQuotes } from '@/quotes/quote-data';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();

interface Select {
  query: string;
  values: SqlValue[];
}

/** Every select that `read` sends, in order. */
async function selectsOf(read: () => Promise<unknown>): Promise<Select[]> {
  const sent: Select[] = [];
  setInvokeTransport((command, args) => {
    const { query, values } = (args ?? {}) as { query?: string; values?: SqlValue[] };
    if (command === 'plugin:sql|select' && query) sent.push({ query, values: values ?? [] });
    return database.bridge.invoke(command, args);
  });
  try {
    await read();
  } finally {
    setInvokeTransport(database.bridge.invoke);
  }
  return sent;
}

/** The steps of the plan by which SQLite would run `select`. */
async function planOf({ query, values }: Select): Promise<string[]> {
  const steps = await selectRows<{ detail: string }>(`EXPLAIN QUERY PLAN ${query}`, values);
  return steps.map((step) => step.detail);
}

const page = (selects: Select[]) => selects.find((select) => select.query.includes('LIMIT ? OFFSET ?'));
const count = (selects: Select[]) => selects.find((select) => select.query.startsWith('SELECT COUNT(*)'));
const exactly = (query: string) => (selects: Select[]) => selects.find((select) => select.query === query);
const containing = (text: string) => (selects: Select[]) => selects.find((select) => select.query.includes(text));

const sortsRows = 'USE TEMP B-TREE FOR ORDER BY';
const invoiceFigures = [
  'SEARCH li USING COVERING INDEX idx_invoice_figures_lines (invoice_id=?)',
  'SEARCH p USING COVERING INDEX idx_invoice_figures_payments (invoice_id=?)',
];

// The step that picks a page-first list's rows walks the index in the list's order; the one sort
// left is that of the page's own rows. A statement changed so that it reads and sorts the whole
// table loses its index step or gains a sort.
describe('each screen statement reads through its index', () => {
  test.each([
    {
      statement: 'the invoice list',
      read: () => listInvoices({ status: 'all' }),
      pick: page,
      steps: ['SCAN i USING INDEX idx_invoice_list', ...invoiceFigures],
      sorts: 1,
    },
    {
      statement: 'the invoice list searched',
      read: () => listInvoices({ status: 'all', search: 'a' }),
      pick: page,
      steps: ['SCAN i USING INDEX idx_invoice_list'],
      sorts: 1,
    },
    {
      statement: 'an invoice status tab',
      read: () => listInvoices({ status: 'paid' }),
      pick: page,
      steps: ['SEARCH i USING INDEX idx_invoice_list_status_tab (status=?)'],
      sorts: 1,
    },
    {
      statement: 'the invoice count',
      read: () => listInvoices({ status: 'all' }),
      pick: count,
      steps: ['SCAN i USING COVERING INDEX idx_invoices_status'],
      sorts: 0,
    },
    {
      statement: 'the quote list',
      read: () => listQuotes({ status: 'all' }),
      pick: page,
      steps: ['SCAN q USING INDEX idx_quote_list'],
      sorts: 1,
    },
    {
      statement: 'a quote status tab',
      read: () => listQuotes({ status: 'sent' }),
      pick: page,
      steps: ['SEARCH q USING INDEX idx_quote_list_status_tab (status=?)'],
      sorts: 1,
    },
    {
      statement: 'the purchase-order list',
      read: () => listPurchaseOrders({ status: 'all' }),
      pick: page,
      steps: ['SCAN po USING INDEX idx_purchase_order_list'],
      sorts: 1,
    },
    {
      statement: "the dashboard's Outstanding",
      read: getDashboardStats,
      pick: exactly(dashboardStatements.outstanding),
      steps: invoiceFigures,
      sorts: 0,
    },
    {
      statement: "the dashboard's overdue count",
      read: getDashboardStats,
      pick: exactly(dashboardStatements.overdueCount),
      steps: ['SEARCH invoices USING COVERING INDEX idx_dashboard_overdue_count (status=? AND due_date<?)'],
      sorts: 0,
    },
    {
      statement: "the dashboard's This Month",
      read: getDashboardStats,
      pick: exactly(dashboardStatements.monthRevenue),
      steps: ['SEARCH i USING INDEX idx_dashboard_month_revenue (status=? AND paid_at>?)', invoiceFigures[0]],
      sorts: 0,
    },
    {
      statement: "the dashboard's recent invoices",
      read: getRecentInvoices,
      pick: exactly(dashboardStatements.recentInvoices),
      steps: ['SCAN invoices USING INDEX idx_dashboard_recent_invoices', invoiceFigures[0]],
      sorts: 1,
    },
    {
      statement: 'the invoice detail',
      read: () => getInvoiceDetail('invoice-1'),
      pick: containing('WHERE i.id = ?'),
      steps: ['SEARCH i USING INDEX sqlite_autoindex_invoices_1 (id=?)'],
      sorts: 0,
    },
  ])('$statement', async ({ read, pick, steps, sorts }) => {
    const select = pick(await selectsOf(read));
    expect(select, 'the statement was sent').toBeDefined();
    const plan = await planOf(select!);
    expect(plan).toEqual(expect.arrayContaining(steps));
    expect(plan.filter((step) => step === sortsRows)).toHaveLength(sorts);
  });
});
