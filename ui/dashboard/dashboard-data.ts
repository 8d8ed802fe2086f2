import { useQuery } from '@tanstack/react-query';
import { selectFirstRow, selectRows, type SqlValue } from '@/data/database';
import { dashboardStatsKey, recentInvoicesKey } from '@/data/query-keys';
import type { InvoiceStatus } from '@/data/records';
import { sqlInvoiceFigures, sqlOutstanding } from '@/invoices/invoice-amounts';

export interface DashboardStats {
  outstanding: number;
  overdueCount: number;
  monthRevenue: number;
  pendingQuotes: number;
}

export interface RecentInvoiceRow {
  id: string;
  number: string;
  display_name: string;
  due_date: string;
  status: InvoiceStatus;
  currency: string;
  total_amount: number;
}

const invoiceTotal = sqlInvoiceFigures.total;

export const dashboardStatements = {
  outstanding: `SELECT COALESCE(SUM(${sqlOutstanding}), 0) as val FROM invoices i WHERE i.status NOT IN ('paid','void')`,
  // The statuses that can fall overdue, named rather than the others left out, so that each is one
  // range of the index on (status, due_date). The schema allows no other status.
  overdueCount:
    "SELECT COUNT(*) as val FROM invoices WHERE status IN ('sent','partiallyPaid','overdue') AND due_date < ?",
  monthRevenue: `SELECT COALESCE(SUM(${invoiceTotal}), 0) as val FROM invoices i WHERE i.status = 'paid' AND i.paid_at >= ?`,
  pendingQuotes: "SELECT COUNT(*) as val FROM quotes WHERE status IN ('sent','draft')",
  // The eight rows are picked first and only their sums taken: sorting every invoice with its sum
  // costs far more on a large book, for the same rows.
  recentInvoices:
    "SELECT i.id, i.number, COALESCE(c.display_name, 'Unknown') as display_name, i.due_date, i.status, i.currency, " +
    `${invoiceTotal} as total_amount ` +
    "FROM (SELECT * FROM invoices WHERE status != 'void' ORDER BY created_at DESC LIMIT 8) i " +
    'LEFT JOIN contacts c ON c.id = i.contact_id ORDER BY i.created_at DESC',
} as const;

/**
 * Today is the UTC date; the month starts at local midnight on the first, written in UTC the way
 * "Mark Paid" writes `paid_at`, so the two texts compare in time order.
 */
export function dashboardDates(now: Date): { today: string; monthStart: string } {
  return {
    today: now.toISOString().slice(0, 10),
    monthStart: new Date(now.getFullYear(), now.getMonth(), 1).toISOString(),
  };
}

async function figure(sql: string, params: SqlValue[] = []): Promise<number> {
  const row = await selectFirstRow<{ val: number | null }>(sql, params);
  return row?.val ?? 0;
}

/** The four statements go one after another; a failing one rejects the whole read. */
export async function getDashboardStats(): Promise<DashboardStats> {
  const { today, monthStart } = dashboardDates(new Date());
  const outstanding = await figure(dashboardStatements.outstanding);
  const overdueCount = await figure(dashboardStatements.overdueCount, [today]);
  const monthRevenue = await figure(dashboardStatements.monthRevenue, [monthStart]);
  const pendingQuotes = await figure(dashboardStatements.pendingQuotes);
  return { outstanding, overdueCount, monthRevenue, pendingQuotes };
}

/** The eight most recently created invoices that are not void, newest first. */
export function getRecentInvoices(): Promise<RecentInvoiceRow[]> {
  return selectRows<RecentInvoiceRow>(dashboardStatements.recentInvoices);
}

export function useDashboardStats() {
  return useQuery({ queryKey: dashboardStatsKey, queryFn: getDashboardStats });
}

export function useRecentInvoices() {
  return useQuery({ queryKey: recentInvoicesKey, queryFn: getRecentInvoices });
}
