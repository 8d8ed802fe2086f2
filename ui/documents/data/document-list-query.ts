import type { SqlValue } from '@/data/database';
import type { ListConditions } from '@/data/paged-select';

/**
 * The WHERE clause of an invoice or quote list, for the document table aliased `alias` and its
 * contact aliased `c`: "all" keeps the rows of `allCondition` (every row without one), any other
 * status only its own; a search may stand anywhere in the number or the customer's name, and keeps
 * its LIKE wildcards.
 */
export function documentListConditions(
  alias: 'i' | 'q',
  status: string,
  search: string | undefined,
  allCondition?: string,
): ListConditions {
  const clauses: string[] = [];
  const params: SqlValue[] = [];
  if (status !== 'all') {
    clauses.push(`${alias}.status = ?`);
    params.push(status);
  } else if (allCondition) {
    clauses.push(allCondition);
  }
  if (search) {
    clauses.push(`(${alias}.number LIKE ? OR c.display_name LIKE ?)`);
    params.push(`%${search}%`, `%${search}%`);
  }
  return { sql: clauses.length ? ` WHERE ${clauses.join(' AND ')}` : '', params };
}
