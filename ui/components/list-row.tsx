import type { ComponentProps } from 'react';
import { mergeClassNames } from './merge-class-names';

export type ListRowProps = Omit<ComponentProps<'tr'>, 'onClick' | 'onKeyDown'> & { onOpen(): void };

/** A list table's row that opens its record on a click or on Enter; every second row is shaded. */
export function ListRow({ onOpen, className, ...props }: ListRowProps) {
  return (
    <tr
      tabIndex={0}
      className={mergeClassNames('cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50', className)}
      onClick={onOpen}
      onKeyDown={(event) => event.key === 'Enter' && onOpen()}
      {...props}
    />
  );
}
