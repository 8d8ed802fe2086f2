/** The paging arguments of every list data function; `Filter` adds the list's filter field (role, status or type). */
export type ListQueryParams<Filter extends object = object> = Filter & {
  /** Counted from 1; 1 when absent. */
  page?: number;
  /** 50 when absent. */
  pageSize?: number;
  /** Matched anywhere in the searched columns; absent or empty adds no condition. */
  search?: string;
};

/** One page of a list and the number of all rows that match the same conditions. */
export interface PagedResult<Row> {
  data: Row[];
  total: number;
}

export const defaultListPageSize = 50;

/** The LIMIT and OFFSET of a page request, with the list defaults applied. */
export function pageLimitOffset({ page = 1, pageSize = defaultListPageSize }: ListQueryParams): {
  limit: number;
  offset: number;
} {
  return { limit: pageSize, offset: (page - 1) * pageSize };
}
