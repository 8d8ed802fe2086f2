import { selectFirstRow, selectRows } from './database';
import type { ListConditions } from './list-conditions';
import { pageLimitOffset, type ListQueryParams, type PagedResult } from './list-query';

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
  const data = await selectRows<Row>(`${query.select}${sql} ORDER BY ${query.orderBy} LIMIT ? OFFSET ?`, [
    ...values,
    limit,
    offset,
  ]);
  const count = await selectFirstRow<{ total: number }>(`SELECT COUNT(*) as total ${query.countFrom}${sql}`, values);
  return { data, total: count?.total ?? 0 };
}

/** A list whose rows carry sums over other tables, such as a document's total. */
export interface PageFirstListQuery {
  /** The listed table and its alias. */
  table: string;
  alias: string;
  /** The joins that the columns read; the conditions read them only when `conditionsUseJoins`. */
  joins: string;
  conditionsUseJoins: boolean;
  /** The columns of a row, over the alias and the joins. */
  columns: string;
  orderBy: string;
  conditions: ListConditions;
}

// The matching rows of the listed table alone, with the joins only when the conditions need them.
function candidatesOf({ table, alias, joins, conditionsUseJoins, conditions }: PageFirstListQuery): string {
  return `FROM ${table} ${alias}${conditionsUseJoins ? ` ${joins}` : ''}${conditions.sql}`;
}

/**
 * The rows from `offset` on, at most `limit`, picked from the table alone (with the joins only when
 * the conditions need them); only those rows are read in full: sorting every row with its sums
 * costs several times more on a large book.
 */
function selectPickedFirst<Row>(query: PageFirstListQuery, limit: number, offset = 0): Promise<Row[]> {
  const { alias, joins, orderBy } = query;
  return selectRows<Row>(
    `SELECT ${query.columns} FROM (SELECT ${alias}.* ${candidatesOf(query)} ORDER BY ${orderBy} LIMIT ? OFFSET ?) ${alias} ` +
      `${joins} ORDER BY ${orderBy}`,
    [...query.conditions.params, limit, offset],
  );
}

/** A page as `selectPickedFirst` reads it, and the count: independent reads, so they are asked together. */
export async function selectPageFirst<Row>(
  query: PageFirstListQuery,
  params: ListQueryParams,
): Promise<PagedResult<Row>> {
  const { limit, offset } = pageLimitOffset(params);
  const [data, count] = await Promise.all([
    selectPickedFirst<Row>(query, limit, offset),
    selectFirstRow<{ total: number }>(`SELECT COUNT(*) as total ${candidatesOf(query)}`, query.conditions.params),
  ]);
  return { data, total: count?.total ?? 0 };
}
