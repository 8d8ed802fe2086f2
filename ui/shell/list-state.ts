import { useEffect, useState } from 'react';
import { usePagination, type Pagination } from './paging';

/** The filter tab, the search text and the page of a list screen; a new tab or search returns to page 1. */
export interface ListState<Filter extends string> {
  tab: Filter;
  setTab(tab: Filter): void;
  searchText: string;
  setSearchText(text: string): void;
  /** The search text, or nothing when it is empty. */
  search: string | undefined;
  pagination: Pagination;
}

export function useListState<Filter extends string>(firstTab: Filter): ListState<Filter> {
  const [tab, setTab] = useState(firstTab);
  const [searchText, setSearchText] = useState('');
  const pagination = usePagination();
  return {
    tab,
    setTab: (next) => {
      setTab(next);
      pagination.setPage(1);
    },
    searchText,
    setSearchText: (text) => {
      setSearchText(text);
      pagination.setPage(1);
    },
    search: searchText || undefined,
    pagination,
  };
}

/** Keeps the pager at the total of the latest answer; while a page is read the last total stays. */
export function useAnsweredTotal({ total, setTotal }: Pagination, answeredTotal: number | undefined) {
  useEffect(() => {
    if (answeredTotal !== undefined && answeredTotal !== total) setTotal(answeredTotal);
  }, [answeredTotal, total, setTotal]);
}
