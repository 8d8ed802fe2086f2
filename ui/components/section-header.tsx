import type { ComponentProps } from 'react';
import { mergeClassNames } from './merge-class-names';

/** The band across the top of a card; editors put their controls into it beside the title. */
export function SectionHeader({ className, ...props }: ComponentProps<'div'>) {
  return (
    <div
      data-slot="section-header"
      className={mergeClassNames(
        'flex items-center justify-between gap-3 border-y bg-muted/50 first:border-t-0 px-4 py-2 text-[11px] font-semibold uppercase tracking-wider text-muted-foreground',
        className,
      )}
      {...props}
    />
  );
}
