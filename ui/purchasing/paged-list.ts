import type { SqlValue } from '@/data/database';
import type { ListConditions } from '@/data/paged-select';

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
