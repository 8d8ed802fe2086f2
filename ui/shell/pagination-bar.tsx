import { ChevronLeftIcon, ChevronRightIcon } from 'lucide-react';
import { Button } from '@/components/button';

export interface PaginationBarProps {
  page: number;
  totalPages: number;
  total: number;
  onPageChange(page: number): void;
}

/** Up to two pages either side of the current one; no first/last buttons, no ellipsis. */
export function pageButtonNumbers(page: number, totalPages: number): number[] {
  const first = Math.max(1, page - 2);
  const last = Math.min(totalPages, page + 2);
  return Array.from({ length: Math.max(0, last - first + 1) }, (_, index) => first + index);
}

export function PaginationBar({ page, totalPages, total, onPageChange }: PaginationBarProps) {
  if (totalPages <= 1) return null;
  return (
    <div data-slot="pagination-bar" className="flex w-full items-center justify-between px-3 py-1.5">
      <span className="text-[10px] text-muted-foreground">{total} results</span>
      <div className="flex items-center gap-0.5">
        <Button
          variant="ghost"
          size="sm"
          className="size-6 p-0"
          aria-label="Previous page"
          disabled={page <= 1}
          onClick={() => onPageChange(page - 1)}
        >
          <ChevronLeftIcon className="size-3" />
        </Button>
        {pageButtonNumbers(page, totalPages).map((number) => (
          <Button
            key={number}
            variant={number === page ? 'default' : 'ghost'}
            size="sm"
            className="h-6 min-w-6 px-1.5 text-[10px]"
            aria-current={number === page ? 'page' : undefined}
            onClick={() => onPageChange(number)}
          >
            {number}
          </Button>
        ))}
        <Button
          variant="ghost"
          size="sm"
          className="size-6 p-0"
          aria-label="Next page"
          disabled={page >= totalPages}
          onClick={() => onPageChange(page + 1)}
        >
          <ChevronRightIcon className="size-3" />
        </Button>
      </div>
    </div>
  );
}
