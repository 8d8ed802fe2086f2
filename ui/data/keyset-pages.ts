import type { SqlValue } from './database';
import type { ListCondition } from './list-conditions';

/** Where a page of a list ends: the values of its last row in the list's order columns. */
export type PageKey = readonly SqlValue[];

/**
 * The rows that come after `after` in a list ordered by `columns`, every one descending. One
 * row-value comparison, so a tie in one column goes on to the next; none on the first page.
 */
export function afterKeyCondition(columns: readonly string[], after: PageKey | undefined): ListCondition {
  if (!after) return undefined;
  return { sql: `(${columns.join(', ')}) < (${columns.map(() => '?').join(', ')})`, params: after };
}

/**
 * Reads a list a page at a time, each page starting right after the last row of the one before.
 * Unlike an offset, a row added or removed meanwhile shifts no other row into another page, so
 * none is skipped or read twice. The key must be unique in the list's order. Ends after the first page shorter than `pageSize`; empty pages are
 * not yielded.
 */
export async function* keysetPages<Row>(
  readPage: (after: PageKey | undefined, limit: number) => Promise<Row[]>,
  keyOf: (row: Row) => PageKey,
  pageSize: number,
): AsyncGenerator<Row[], void> {
  for (let after: PageKey | undefined; ;) {
    const rows = await readPage(after, pageSize);
    if (rows.length) yield rows;
    if (rows.length < pageSize) return;
    after = keyOf(rows[rows.length - 1]);
  }
}
