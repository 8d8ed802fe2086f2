import type { ReactNode } from 'react';
import { mergeClassNames } from './merge-class-names';

export interface ReadOnlyFieldProps {
  label: string;
  value?: ReactNode;
  /** Goes to the outer element; the screens use it for column spans. */
  className?: string;
  /** At least 5rem high, keeping the value's line breaks. */
  tall?: boolean;
}

const isEmptyValue = (value: ReactNode) => value === undefined || value === null || value === '' || value === false;

export function ReadOnlyField({ label, value, className = '', tall = false }: ReadOnlyFieldProps) {
  return (
    <div data-slot="read-only-field" className={mergeClassNames('flex min-w-0 flex-col gap-1.5', className)}>
      <span className="text-[11px] font-medium uppercase tracking-wider text-muted-foreground">{label}</span>
      <div
        data-slot="read-only-field-value"
        className={mergeClassNames(
          'rounded-md border bg-muted/40 px-3 text-sm',
          tall ? 'min-h-20 whitespace-pre-wrap break-words py-2' : 'flex h-8 items-center gap-1 overflow-hidden',
        )}
      >
        {isEmptyValue(value) ? (
          <span className="text-muted-foreground">—</span>
        ) : tall ? (
          value
        ) : (
          <span className="truncate">{value}</span>
        )}
      </div>
    </div>
  );
}
