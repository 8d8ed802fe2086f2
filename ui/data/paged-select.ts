import { pageLimitOffset, type ListQueryParams, type PagedResult } from '@/shell/paging';
import { selectFirstRow, selectRows, type SqlValue } from './database';

/** The WHERE clause of a list's statements and its values. */
export interface ListConditions {
  /** Empty, or " WHERE " and the conditions. */
  sql: string;
  params: SqlValue[];
}

export interface PagedListQuery {
  /** The selection up to its FROM and joins; the conditions, the order and the page follow it. */
  select: string;
  /** "FROM" and the joins the conditions need, for the count. */
  countFrom: string;
  orderBy: string;
  conditions: ListConditions;
}

/** The page first, then the count of every matching row with the same conditions. */
export async function selectPagedList<Row>(query: PagedListQuery, params: ListQueryParams): Promise<PagedResult<Row>> {
  const { limit, offset } = pageLimitOffset(params);
  const { sql, params: values } = query.conditions;
  const data = await selectRows<Row>(`${query.select}${sql} ORDER BY ${query.orderBy} LIMIT ? OFFSET ?`, [...values, limit, offset]);
  const count = await selectFirstRow<{ total: number }>(`SELECT COUNT(*) as total ${query.countFrom}${sql}`, values);
  return { data, total: count?.total ?? 0 };
}
