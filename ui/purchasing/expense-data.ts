import { filterCondition, listConditions, searchCondition } from '@/data/list-conditions';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPagedList } from '@/data/paged-select';
import { listQueries } from '@/data/record-queries';
import type { ExpenseStatus } from '@/data/records';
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
const countFrom = 'FROM expenses e LEFT JOIN contacts c ON c.id = e.vendor_id';

export function listExpenses(params: ExpenseListParams): Promise<PagedResult<ExpenseListRow>> {
  return selectPagedList(
    {
      select:
        'SELECT e.id, e.date, e.amount, e.tax_amount, e.reference, e.status, ' +
        'c.display_name as vendor_name, cat.name as category_name, cat.color_hex as category_color ' +
        `${countFrom} LEFT JOIN categories cat ON cat.id = e.category_id`,
      countFrom,
      orderBy: 'e.date DESC',
      conditions: listConditions(
        filterCondition('e.status', params.status),
        searchCondition(['e.reference', 'c.display_name', 'e.notes'], params.search),
      ),
    },
    params,
  );
}

export const { useList: useExpenses } = listQueries('expenses', (status: ExpenseStatusFilter, page) =>
  listExpenses({ status, ...page }),
);
