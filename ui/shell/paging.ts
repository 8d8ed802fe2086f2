import { useCallback, useReducer } from 'react';

/** 0 rows still make one page. */
export function totalPagesFor(total: number, pageSize: number): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

interface PagingState {
  page: number;
  pageSize: number;
  total: number;
}

type PagingAction =
  { kind: 'page'; page: number } | { kind: 'pageSize'; pageSize: number } | { kind: 'total'; total: number };

function pagingReducer(state: PagingState, action: PagingAction): PagingState {
  switch (action.kind) {
    case 'page':
      return { ...state, page: action.page };
    case 'pageSize':
      return { ...state, pageSize: action.pageSize };
    case 'total': {
      // A total that shrank below the page shown would leave an empty page with no pager to leave it.
      const lastPage = totalPagesFor(action.total, state.pageSize);
      return { ...state, total: action.total, page: Math.min(state.page, lastPage) };
    }
  }
}

export interface Pagination {
  page: number;
  setPage(page: number): void;
  pageSize: number;
  setPageSize(pageSize: number): void;
  total: number;
  setTotal(total: number): void;
  totalPages: number;
  resetPage(): void;
  nextPage(): void;
  prevPage(): void;
  hasNext: boolean;
  hasPrev: boolean;
}

/** The paging state of one list screen; it lives as long as the screen. */
export function usePagination(initialPage = 1, initialPageSize = 25): Pagination {
  const [state, dispatch] = useReducer(pagingReducer, {
    page: initialPage,
    pageSize: initialPageSize,
    total: 0,
  });
  const { page, pageSize, total } = state;
  const totalPages = totalPagesFor(total, pageSize);
  const setPage = useCallback((next: number) => dispatch({ kind: 'page', page: next }), []);
  const setPageSize = useCallback((next: number) => dispatch({ kind: 'pageSize', pageSize: next }), []);
  const setTotal = useCallback((next: number) => dispatch({ kind: 'total', total: next }), []);
  return {
    page,
    setPage,
    pageSize,
    setPageSize,
    total,
    setTotal,
    totalPages,
    resetPage: () => setPage(1),
    nextPage: () => setPage(Math.min(page + 1, totalPages)),
    prevPage: () => setPage(Math.max(page - 1, 1)),
    hasNext: page < totalPages,
    hasPrev: page > 1,
  };
}
