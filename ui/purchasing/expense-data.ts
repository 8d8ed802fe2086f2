import { useQuery } from '@tanstack/react-query';
import { selectFirstRow, selectRows } from '@/data/database';
import type { ExpenseStatus } from '@/data/records';
import { pageLimitOffset, type ListQueryParams, type PagedResult } from '@/shell/paging';
import { listConditions } from './list-conditions';
import type { ExpenseStatusFilter } from './purchasing-status';

export type ExpenseListParams = ListQueryParams<{ status: ExpenseStatusFilter }>;

export interface ExpenseListRow {
  id: string;
  date: string;
  amount: number;
  tax_amount: number;
  reference: string;
  status: ExpenseStatus;
  vendor_name: string | null;
  category_name: string | null;
  category_color: string | null;
}

// The count needs no categories: the search does not read them.
const countFromClause = 'FROM expenses e LEFT JOIN contacts c ON c.id = e.vendor_id';

export async function listExpenses(params: ExpenseListParams): Promise<PagedResult<ExpenseListRow>> {
  const { limit, offset } = pageLimitOffset(params);
  const conditions = listConditions('e.status', params.status, ['e.reference', 'c.display_name', 'e.notes'], params.search);
  const data = await selectRows<ExpenseListRow>(
    'SELECT e.id, e.date, e.amount, e.tax_amount, e.reference, e.status, ' +
      'c.display_name as vendor_name, cat.name as category_name, cat.color_hex as category_color ' +
      `${countFromClause} LEFT JOIN categories cat ON cat.id = e.category_id` +
      `${conditions.sql} ORDER BY e.date DESC LIMIT ? OFFSET ?`,
    [...conditions.params, limit, offset],
  );
  const count = await selectFirstRow<{ total: number }>(`SELECT COUNT(*) as total ${countFromClause}${conditions.sql}`, conditions.params);
  return { data, total: count?.total ?? 0 };
}

export function useExpenses(status: ExpenseStatusFilter, page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: ['expenses', status, page, pageSize, search],
    queryFn: () => listExpenses({ status, page, pageSize, search }),
  });
}
