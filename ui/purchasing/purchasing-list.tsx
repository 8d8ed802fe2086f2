import { PlusIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '@/components/button';
import { ListTable, ListTableBody, ListTableHeader, type ListTableColumn } from '@/components/list-table';
import { SearchField } from '@/components/search-field';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import { capitalised } from '@/data/capitalised';
import { useAnsweredTotal, type ListState } from '@/shell/list-state';
import { PaginationBar } from '@/shell/pagination-bar';
import type { PagedResult } from '@/shell/paging';

// Rows highlight in the muted colour, and the last one has no rule under it.
export const purchasingRowClassName = 'last:border-b-0 hover:bg-muted/60';

export interface PurchasingListProps<Filter extends string, Row> {
  slot: string;
  state: ListState<Filter>;
  query: { data?: PagedResult<Row>; isPending: boolean };
  searchPlaceholder: string;
  tabs: readonly Filter[];
  newLabel: string;
  columns: readonly ListTableColumn[];
  emptyText: string;
  renderRow(row: Row): ReactNode;
}

/** The frame both purchasing lists share: toolbar, a scrolling table, and the pager under it. */
export function PurchasingList<Filter extends string, Row>(props: PurchasingListProps<Filter, Row>) {
  const { state, query } = props;
  const { page, setPage, total, totalPages } = state.pagination;
  useAnsweredTotal(state.pagination, query.data?.total);

  return (
    <div data-slot={props.slot} className="flex h-full min-h-0 flex-col overflow-hidden rounded-lg border">
      <div className="flex shrink-0 items-center gap-3 border-b bg-card px-3 py-2">
        <SearchField
          size="sm"
          aria-label={props.searchPlaceholder.replace('…', '')}
          placeholder={props.searchPlaceholder}
          value={state.searchText}
          onValueChange={state.setSearchText}
        />
        <Tabs value={state.tab} onValueChange={(value) => state.setTab(value as Filter)}>
          <TabsList className="h-7">
            {props.tabs.map((value) => (
              <TabsTrigger key={value} value={value} className="px-2 text-[10px]">
                {capitalised(value)}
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
