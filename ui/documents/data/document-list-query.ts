import { filterCondition, listConditions, searchCondition, type ListConditions } from '@/data/list-conditions';

/**
 * The WHERE clause of an invoice or quote list, for the document table aliased `alias` and its
 * contact aliased `c`: "all" keeps the rows of `allCondition` (every row without one), any other
 * status only its own; a search may stand anywhere in the number or the customer's name.
 */
export function documentListConditions(
  alias: 'i' | 'q',
  status: string,
  search: string | undefined,
  allCondition?: string,
): ListConditions {
  return listConditions(
    filterCondition(`${alias}.status`, status, allCondition),
    searchCondition([`${alias}.number`, 'c.display_name'], search),
  );
}
