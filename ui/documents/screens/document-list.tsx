import { PlusIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Badge, type BadgeVariant } from '@/components/badge';
import { Button } from '@/components/button';
import { ListRow, ListTextCell } from '@/components/list-row';
import type { ListTableColumn } from '@/components/list-table';
import { capitalised } from '@/data/capitalised';
import type { PagedResult } from '@/data/list-query';
import { formatCurrency } from '@/data/money';
import type { ListState } from '@/shell/list-state';
import { TabbedList } from '@/shell/tabbed-list';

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
  const { noun } = props;
  const plural = `${noun}s`;
  return (
    <TabbedList
      slot={`${noun}-list`}
      state={props.state}
      query={props.query}
      searchLabel={`Search ${plural}`}
      tabs={props.tabs}
      tabLabel={props.tabLabel}
      tools={props.tools}
      newButton={
        <Button size="sm" onClick={() => navigate(`/${plural}/new`)}>
          <PlusIcon />
          New {capitalised(noun)}
        </Button>
      }
      columns={documentListColumns(props.dueLabel, props.moreColumns ?? [])}
      emptyText={`No ${plural} found`}
      renderRow={(row) => props.row(row, () => navigate(`/${plural}/${row.id}`))}
    />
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
      <ListTextCell bounded className="px-3 py-2 font-mono font-semibold" text={row.number} />
      <ListTextCell className="px-3 py-2" text={row.display_name} />
      <td className="whitespace-nowrap px-3 py-2 text-muted-foreground">{row.issue_date}</td>
      <td className="whitespace-nowrap px-3 py-2 text-muted-foreground">{dueDate}</td>
      <td className="px-3 py-2">
        <Badge variant={badge.variant} className="text-[10px]">
          {badge.label}
        </Badge>
      </td>
      <td className="whitespace-nowrap px-3 py-2 text-right tabular-nums">{formatCurrency(row.total, row.currency)}</td>
      {children}
    </ListRow>
  );
}
