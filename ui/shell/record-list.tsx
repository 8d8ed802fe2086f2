import type { ReactNode } from 'react';
import { ListTable, ListTableBody, ListTableHeader, type ListTableColumn } from '@/components/list-table';
import { useAnsweredTotal } from './list-state';
import { PaginationBar } from './pagination-bar';
import type { Pagination } from './paging';

export interface RecordListProps {
  slot: string;
  /** The search box, filters and buttons above the table. */
  toolbar: ReactNode;
  columns: readonly ListTableColumn[];
  loading: boolean;
  /** Absent while there is nothing to show. */
  rows?: ReactNode[];
  emptyText: string;
  pagination: Pagination;
  /** How many rows match in all, as the latest answer counted them. */
  answeredTotal: number | undefined;
}

/** The contact and catalogue lists: the toolbar, the table scrolling under its header, the pager. */
export function RecordList({
  slot,
  toolbar,
  columns,
  loading,
  rows,
  emptyText,
  pagination,
  answeredTotal,
}: RecordListProps) {
  useAnsweredTotal(pagination, answeredTotal);
  const { page, setPage, total, totalPages } = pagination;
  return (
    <div data-slot={slot} className="flex h-full flex-col overflow-hidden rounded-lg border bg-card">
      <div className="flex items-center gap-3 border-b px-6 py-3">{toolbar}</div>
      <ListTable>
        <ListTableHeader
          columns={columns}
          className="z-10 bg-card text-[11px] uppercase tracking-wider text-muted-foreground"
          titleClassName="px-4 py-2 font-medium"
        />
        <ListTableBody
          loading={loading}
          rows={rows}
          emptyText={emptyText}
          columnCount={columns.length}
          messageClassName="px-4"
        />
      </ListTable>
      <div className="border-t">
        <PaginationBar page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}
