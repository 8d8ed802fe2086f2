import { PlusIcon, SearchIcon } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { ListTable, ListTableBody, ListTableHeader, type ListTableColumn } from '@/components/list-table';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import { PaginationBar } from '@/shell/pagination-bar';
import { usePagination, type PagedResult } from '@/shell/paging';
import { statusWord } from './purchasing-status';

export const purchasingPageSize = 25;

// Rows highlight in the muted colour, and the last one has no rule under it.
export const purchasingRowClassName = 'last:border-b-0 hover:bg-muted/60';

/** Status tab, search text and page of one list screen; both a new search and a new tab go to page 1. */
export function usePurchasingListState<Filter extends string>() {
  const [status, setStatus] = useState<Filter | 'all'>('all');
  const [searchText, setSearchText] = useState('');
  const pagination = usePagination();
  return {
    status,
    searchText,
    search: searchText || undefined,
    pagination,
    changeStatus(next: Filter | 'all') {
      setStatus(next);
      pagination.setPage(1);
    },
    changeSearch(next: string) {
      setSearchText(next);
      pagination.setPage(1);
    },
  };
}

type ListState<Filter extends string> = ReturnType<typeof usePurchasingListState<Filter>>;

export interface PurchasingListProps<Filter extends string, Row> {
  slot: string;
  state: ListState<Filter>;
  query: { data?: PagedResult<Row>; isPending: boolean };
  searchPlaceholder: string;
  tabs: readonly (Filter | 'all')[];
  newLabel: string;
  columns: readonly ListTableColumn[];
  emptyText: string;
  renderRow(row: Row): ReactNode;
}

/** The frame both purchasing lists share: toolbar, a scrolling table, and the pager under it. */
export function PurchasingList<Filter extends string, Row>(props: PurchasingListProps<Filter, Row>) {
  const { state, query } = props;
  const { page, setPage, total, setTotal, totalPages } = state.pagination;
  const answeredTotal = query.data?.total;
  useEffect(() => {
    if (answeredTotal !== undefined && answeredTotal !== total) setTotal(answeredTotal);
  }, [answeredTotal, total, setTotal]);

  return (
    <div data-slot={props.slot} className="flex h-full min-h-0 flex-col overflow-hidden rounded-lg border">
      <div className="flex shrink-0 items-center gap-3 border-b bg-card px-3 py-2">
        <div className="relative w-full max-w-80">
          <SearchIcon className="pointer-events-none absolute top-1/2 left-2 size-3.5 -translate-y-1/2 text-muted-foreground" />
          <Input
            type="search"
            aria-label={props.searchPlaceholder.replace('…', '')}
            placeholder={props.searchPlaceholder}
            className="h-7 pl-7 text-xs md:text-xs"
            value={state.searchText}
            onChange={(event) => state.changeSearch(event.target.value)}
          />
        </div>
        <Tabs value={state.status} onValueChange={(value) => state.changeStatus(value as Filter | 'all')}>
          <TabsList className="h-7">
            {props.tabs.map((value) => (
              <TabsTrigger key={value} value={value} className="px-2 text-[10px]">
                {statusWord(value)}
              </TabsTrigger>
            ))}
          </TabsList>
        </Tabs>
        <Button size="sm" className="ml-auto" disabled>
          <PlusIcon />
          {props.newLabel}
        </Button>
      </div>
      <ListTable className="text-xs">
        <ListTableHeader
          columns={props.columns}
          className="bg-muted"
          titleClassName="px-3 py-2 text-[10px] font-semibold uppercase tracking-wide text-muted-foreground"
        />
        <ListTableBody
          loading={query.isPending}
          rows={query.data?.data.map(props.renderRow)}
          emptyText={props.emptyText}
          columnCount={props.columns.length}
          messageClassName="px-3"
        />
      </ListTable>
      <div className="shrink-0 border-t bg-card">
        <PaginationBar page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}
