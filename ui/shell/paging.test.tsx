// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { pageButtonNumbers, PaginationBar } from './pagination-bar';
import { totalPagesFor, usePagination } from './paging';

afterEach(cleanup);

describe('page arithmetic', () => {
  test.each([
    { total: 0, pageSize: 25, pages: 1 },
    { total: 25, pageSize: 25, pages: 1 },
    { total: 26, pageSize: 25, pages: 2 },
    { total: 250, pageSize: 25, pages: 10 },
  ])('$total rows of $pageSize make $pages page(s)', ({ total, pageSize, pages }) => {
    expect(totalPagesFor(total, pageSize)).toBe(pages);
  });
});

describe('usePagination', () => {
  test('next and previous stop at the ends', () => {
    const { result } = renderHook(() => usePagination());
    act(() => result.current.setTotal(60));
    expect(result.current).toMatchObject({ page: 1, pageSize: 25, totalPages: 3, hasPrev: false, hasNext: true });
    act(() => result.current.prevPage());
    expect(result.current.page).toBe(1);
    act(() => result.current.nextPage());
    act(() => result.current.nextPage());
    act(() => result.current.nextPage());
    expect(result.current).toMatchObject({ page: 3, hasPrev: true, hasNext: false });
    act(() => result.current.resetPage());
    expect(result.current.page).toBe(1);
  });

  // A list must never leave the user on an empty page with no pager to move away.
  test.each([
    { start: 4, total: 60, page: 3 },
    { start: 4, total: 0, page: 1 },
    { start: 2, total: 26, page: 2 },
    { start: 2, total: 1000, page: 2 },
  ])('on page $start, a total of $total goes to page $page', ({ start, total, page }) => {
    const { result } = renderHook(() => usePagination(start));
    act(() => result.current.setTotal(total));
    expect(result.current.page).toBe(page);
  });

  test('setPage and setPageSize take the value as given', () => {
    const { result } = renderHook(() => usePagination());
    act(() => result.current.setTotal(30));
    act(() => result.current.setPage(7));
    act(() => result.current.setPageSize(10));
    expect(result.current).toMatchObject({ page: 7, pageSize: 10, totalPages: 3 });
  });
});

describe('PaginationBar', () => {
  test.each([
    { page: 1, totalPages: 2, buttons: [1, 2] },
    { page: 1, totalPages: 10, buttons: [1, 2, 3] },
    { page: 5, totalPages: 10, buttons: [3, 4, 5, 6, 7] },
    { page: 10, totalPages: 10, buttons: [8, 9, 10] },
    { page: 2, totalPages: 3, buttons: [1, 2, 3] },
  ])('page $page of $totalPages shows $buttons', ({ page, totalPages, buttons }) => {
    expect(pageButtonNumbers(page, totalPages)).toEqual(buttons);
  });

  test('draws nothing for a single page', () => {
    const { container } = render(<PaginationBar page={1} totalPages={1} total={25} onPageChange={() => {}} />);
    expect(container.innerHTML).toBe('');
  });

  test.each([
    { page: 1, totalPages: 10, prevDisabled: true, nextDisabled: false },
    { page: 5, totalPages: 10, prevDisabled: false, nextDisabled: false },
    { page: 10, totalPages: 10, prevDisabled: false, nextDisabled: true },
  ])('page $page of $totalPages: buttons and their pages', ({ page, totalPages, prevDisabled, nextDisabled }) => {
    const onPageChange = vi.fn();
    render(<PaginationBar page={page} totalPages={totalPages} total={totalPages * 25} onPageChange={onPageChange} />);
    expect(screen.getByText(`${totalPages * 25} results`)).toBeTruthy();
    const previous = screen.getByRole('button', { name: 'Previous page' }) as HTMLButtonElement;
    const next = screen.getByRole('button', { name: 'Next page' }) as HTMLButtonElement;
    expect([previous.disabled, next.disabled]).toEqual([prevDisabled, nextDisabled]);
    const current = screen.getByRole('button', { name: String(page) });
    expect(current.dataset.variant).toBe('default');
    fireEvent.click(current);
    fireEvent.click(previous);
    fireEvent.click(next);
    const expected = [[page], ...(prevDisabled ? [] : [[page - 1]]), ...(nextDisabled ? [] : [[page + 1]])];
    expect(onPageChange.mock.calls).toEqual(expected);
  });
});
