import type { ReactNode } from 'react';
import { mergeClassNames } from '@/components/merge-class-names';

export interface InfoFieldProps {
  label: string;
  value: ReactNode;
  /** Draws the value in green, as the paid date. */
  highlight?: boolean;
  className?: string;
  /** An empty field leaves an empty cell, so that in a grid the fields after it keep their columns. */
  keepPlace?: boolean;
}

/** A small label over its value; nothing (or only its empty cell) when the value is empty. */
export function InfoField({ label, value, highlight = false, className, keepPlace = false }: InfoFieldProps) {
  if (value === null || value === undefined || value === '') {
    return keepPlace ? <div data-slot="info-field-empty" data-label={label} className={className} /> : null;
  }
  return (
    <div data-slot="info-field" data-label={label} className={className}>
      <div className="text-[10px] uppercase tracking-wide text-muted-foreground">{label}</div>
      <div
        data-slot="info-field-value"
        className={mergeClassNames('text-sm font-medium', highlight && 'text-green-600 dark:text-green-400')}
      >
        {value}
      </div>
    </div>
  );
}
