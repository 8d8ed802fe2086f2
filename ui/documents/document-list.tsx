import { PlusIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Badge, type BadgeVariant } from '@/components/badge';
import { Button } from '@/components/button';
import { ListRow } from '@/components/list-row';
import { ListTable, ListTableBody, ListTableHeader, type ListTableColumn } from '@/components/list-table';
import { SearchField } from '@/components/search-field';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import { capitalised } from '@/data/capitalised';
import { formatCurrency } from '@/data/money';
import { useAnsweredTotal, type ListState } from '@/shell/list-state';
import { PaginationBar } from '@/shell/pagination-bar';
import type { PagedResult } from '@/shell/paging';

/** The columns every document list starts with, then `more`; `dueLabel` names the second date. */
function documentListColumns(dueLabel: string, more: readonly ListTableColumn[]): ListTableColumn[] {
  return [
    { label: 'Number', className: 'w-28' },
    { label: 'Customer' },
    { label: 'Issued', className: 'w-28' },
    { label: dueLabel, className: 'w-28' },
    { label: 'Status', className: 'w-24' },
    { label: 'Total', className: 'w-32 text-right' },
    ...more,
  ];
}

export interface DocumentListProps<Filter extends string, Row extends { id: string }> {
  /** "invoice": the list's slot and path, its search box, empty line and new button. */
  noun: 'invoice' | 'quote';
  state: ListState<Filter>;
  tabs: readonly Filter[];
  tabLabel(tab: Filter): string;
  /** Buttons after the tabs. */
  tools?: ReactNode;
  /** The second date's column: "Due", "Expires". */
  dueLabel: string;
  /** Columns after "Total". */
  moreColumns?: readonly ListTableColumn[];
  query: { isPending: boolean; data?: PagedResult<Row> };
  row(row: Row, open: () => void): ReactNode;
}

/** A list of invoices or quotes: search, status tabs, the new button, the table and its pages. */
export function DocumentList<Filter extends string, Row extends { id: string }>(props: DocumentListProps<Filter, Row>) {
  const navigate = useNavigate();
  const { state, query, noun } = props;
  const plural = `${noun}s`;
  const columns = documentListColumns(props.dueLabel, props.moreColumns ?? []);
  const { page, setPage, total, totalPages } = state.pagination;
  useAnsweredTotal(state.pagination, query.data?.total);

  return (
    <div data-slot={`${noun}-list`} className="flex h-full min-h-0 flex-col overflow-hidden rounded-lg border">
      <div className="flex items-center justify-between gap-3 border-b bg-card px-3 py-2">
        <div className="flex min-w-0 items-center gap-3">
          <SearchField
            size="sm"
            aria-label={`Search ${plural}`}
            placeholder={`Search ${plural}…`}
            value={state.searchText}
            onValueChange={state.setSearchText}
          />
          <StatusTabs value={state.tab} onValueChange={state.setTab} values={props.tabs} label={props.tabLabel} />
          {props.tools}
        </div>
        <Button size="sm" onClick={() => navigate(`/${plural}/new`)}>
          <PlusIcon />
          New {capitalised(noun)}
        </Button>
      </div>
      <ListTable>
        <ListTableHeader
          columns={columns}
          className="bg-muted"
          titleClassName="px-3 py-2 text-[10px] font-semibold uppercase text-muted-foreground"
        />
        <ListTableBody
          loading={query.isPending}
          rows={query.data?.data.map((row) => props.row(row, () => navigate(`/${plural}/${row.id}`)))}
          emptyText={`No ${plural} found`}
          columnCount={columns.length}
          messageClassName="px-3"
        />
      </ListTable>
      <div className="border-t bg-card">
        <PaginationBar page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}

function StatusTabs<Filter extends string>(props: {
  value: Filter;
  onValueChange(value: Filter): void;
  values: readonly Filter[];
  label(value: Filter): string;
}) {
  return (
    <Tabs value={props.value} onValueChange={(value) => props.onValueChange(value as Filter)}>
      <TabsList className="h-7">
        {props.values.map((value) => (
          <TabsTrigger key={value} value={value} className="px-2 text-[10px]">
            {props.label(value)}
          </TabsTrigger>
        ))}
      </TabsList>
    </Tabs>
  );
}

/** What the first cells of a document list's row show. */
export interface DocumentListRowValues {
  number: string;
  display_name: string;
  issue_date: string;
  currency: string;
  total: number;
}

export interface DocumentListRowProps {
  slot: string;
  row: DocumentListRowValues;
  /** The due or expiry date, as stored. */
  dueDate: string;
  badge: { variant: BadgeVariant; label: string };
  onOpen(): void;
  /** Cells after the total. */
  children?: ReactNode;
}

export function DocumentListRow({ slot, row, dueDate, badge, onOpen, children }: DocumentListRowProps) {
  return (
    <ListRow data-slot={slot} className="hover:bg-muted/60" onOpen={onOpen}>
      <td className="px-3 py-2 font-mono font-semibold">{row.number}</td>
      <td className="px-3 py-2">{row.display_name}</td>
      <td className="px-3 py-2 text-muted-foreground">{row.issue_date}</td>
      <td className="px-3 py-2 text-muted-foreground">{dueDate}</td>
      <td className="px-3 py-2">
        <Badge variant={badge.variant} className="text-[10px]">
          {badge.label}
        </Badge>
      </td>
      <td className="px-3 py-2 text-right tabular-nums">{formatCurrency(row.total, row.currency)}</td>
      {children}
    </ListRow>
  );
}
