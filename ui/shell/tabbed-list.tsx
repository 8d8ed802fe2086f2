import type { ReactNode } from 'react';
import { ListTable, ListTableBody, ListTableHeader, type ListTableColumn } from '@/components/list-table';
import { mergeClassNames } from '@/components/merge-class-names';
import { SearchField } from '@/components/search-field';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import type { PagedResult } from '@/data/list-query';
import { useAnsweredTotal, type ListState } from './list-state';
import { PaginationBar } from './pagination-bar';

export interface TabbedListProps<Filter extends string, Row> {
  slot: string;
  state: ListState<Filter>;
  query: { isPending: boolean; data?: PagedResult<Row> };
  /** "Search invoices": the search box's name, and with an ellipsis its placeholder. */
  searchLabel: string;
  tabs: readonly Filter[];
  tabLabel(tab: Filter): string;
  /** Controls after the tabs. */
  tools?: ReactNode;
  /** At the far end of the toolbar. */
  newButton: ReactNode;
  columns: readonly ListTableColumn[];
  emptyText: string;
  renderRow(row: Row): ReactNode;
  /** Added to the table's own classes and to its titles'. */
  tableClassName?: string;
  titleClassName?: string;
}

/** A paged list with a toolbar of search, status tabs and a new button, the table, and the pager under it. */
export function TabbedList<Filter extends string, Row>(props: TabbedListProps<Filter, Row>) {
  const { state, query } = props;
  const { page, setPage, total, totalPages } = state.pagination;
  useAnsweredTotal(state.pagination, query.data?.total);

  return (
    <div data-slot={props.slot} className="flex h-full min-h-0 flex-col overflow-hidden rounded-lg border">
      <div className="flex shrink-0 items-center justify-between gap-3 border-b bg-card px-3 py-2">
        {/* The group takes the free width, so the search box can grow into it up to its own limit. */}
        <div className="flex min-w-0 flex-1 items-center gap-3">
          <SearchField
            size="sm"
            aria-label={props.searchLabel}
            placeholder={`${props.searchLabel}…`}
            value={state.searchText}
            onValueChange={state.setSearchText}
          />
          <Tabs value={state.tab} onValueChange={(value) => state.setTab(value as Filter)}>
            <TabsList className="h-7">
              {props.tabs.map((value) => (
                <TabsTrigger key={value} value={value} className="px-2 text-[10px]">
                  {props.tabLabel(value)}
                </TabsTrigger>
              ))}
            </TabsList>
          </Tabs>
          {props.tools}
        </div>
        {props.newButton}
      </div>
      <ListTable className={props.tableClassName}>
        <ListTableHeader
          columns={props.columns}
          className="bg-muted"
          titleClassName={mergeClassNames(
            'px-3 py-2 text-[10px] font-semibold uppercase text-muted-foreground',
            props.titleClassName,
          )}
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
