import type { ComponentProps, ReactNode } from 'react';
import { mergeClassNames } from './merge-class-names';

export interface ListTableColumn {
  label: string;
  className?: string;
}

/** A table that fills the space left to it and scrolls under its sticky header. */
export function ListTable({ className, ...props }: ComponentProps<'table'>) {
  return (
    <div className="min-h-0 flex-1 overflow-auto">
      <table data-slot="list-table" className={mergeClassNames('w-full text-sm', className)} {...props} />
    </div>
  );
}

export interface ListTableHeaderProps {
  columns: readonly ListTableColumn[];
  className?: string;
  /** Classes of every title cell; a column's own classes come after them. */
  titleClassName?: string;
}

/** The sticky row of titles; a title never wraps, its column widens to hold it. */
export function ListTableHeader({ columns, className, titleClassName }: ListTableHeaderProps) {
  return (
    <thead className={mergeClassNames('sticky top-0', className)}>
      <tr>
        {columns.map((column) => (
          <th
            key={column.label}
            className={mergeClassNames('whitespace-nowrap text-left', titleClassName, column.className)}
          >
            {column.label}
          </th>
        ))}
      </tr>
    </thead>
  );
}

export interface ListTableBodyProps {
  loading: boolean;
  /** Absent while there is nothing to show. */
  rows?: ReactNode[];
  emptyText: string;
  columnCount: number;
  /** Classes of the message cell, e.g. the padding the other cells use. */
  messageClassName?: string;
}

/** The rows, or one message across all columns while they load or when there are none. */
export function ListTableBody({ loading, rows, emptyText, columnCount, messageClassName }: ListTableBodyProps) {
  const message = loading ? 'Loading…' : rows?.length ? null : emptyText;
  return (
    <tbody>
      {message === null ? (
        rows
      ) : (
        <tr>
          <td
            colSpan={columnCount}
            className={mergeClassNames('py-8 text-center text-muted-foreground', messageClassName)}
          >
            {message}
          </td>
        </tr>
      )}
    </tbody>
  );
}
