import type { SqlValue } from './database';

/** The WHERE clause of a list's statements and its values. */
export interface ListConditions {
  /** Empty, or " WHERE " and the conditions. */
  sql: string;
  params: SqlValue[];
}

/** One condition of a list and the values of its placeholders; none where it would keep every row. */
export type ListCondition = { sql: string; params?: readonly SqlValue[] } | undefined;

/**
 * The conditions that apply, joined by AND behind one WHERE, with their values in the same order:
 * no combination leaves a dangling WHERE or a leading AND.
 */
export function listConditions(...conditions: ListCondition[]): ListConditions {
  const applying = conditions.filter((condition) => condition !== undefined);
  return {
    sql: applying.length ? ` WHERE ${applying.map((condition) => condition.sql).join(' AND ')}` : '',
    params: applying.flatMap((condition) => condition.params ?? []),
  };
}

/** The rows whose `column` holds the chosen value; "all" keeps every row, or only those of `allRows`. */
export function filterCondition(column: string, value: string, allRows?: string): ListCondition {
  if (value !== 'all') return { sql: `${column} = ?`, params: [value] };
  return allRows ? { sql: allRows } : undefined;
}

/** The rows where any of the columns contains the search as typed: "%" and "_" keep their LIKE meaning. */
export function searchCondition(columns: readonly string[], search: string | undefined): ListCondition {
  if (!search) return undefined;
  return {
    sql: `(${columns.map((column) => `${column} LIKE ?`).join(' OR ')})`,
    params: columns.map(() => `%${search}%`),
  };
}
