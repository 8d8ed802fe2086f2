import { selectFirstRow, selectRows, type SqlValue } from '@/data/database';
import { pageLimitOffset, type ListQueryParams, type PagedResult } from '@/shell/paging';

export interface ListConditions {
  /** Empty, or " WHERE " and the conditions joined by AND. */
  sql: string;
  params: SqlValue[];
}

/**
 * The WHERE clause of a purchasing list: the status unless "all", then the search over the given
 * columns. Conditions are joined only when present, so no combination leaves a dangling WHERE or a
 * leading AND. The search keeps its LIKE wildcards.
 */
export function listConditions(
  statusColumn: string,
  status: string,
  searchColumns: readonly string[],
  search: string | undefined,
): ListConditions {
  const conditions: string[] = [];
  const params: SqlValue[] = [];
  if (status !== 'all') {
    conditions.push(`${statusColumn} = ?`);
    params.push(status);
  }
  if (search) {
    conditions.push(`(${searchColumns.map((column) => `${column} LIKE ?`).join(' OR ')})`);
    params.push(...searchColumns.map(() => `%${search}%`));
  }
  return { sql: conditions.length ? ` WHERE ${conditions.join(' AND ')}` : '', params };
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
