import type { ReactNode } from 'react';
import { Card } from './card';
import { mergeClassNames } from './merge-class-names';
import { SectionHeader } from './section-header';

export interface SectionCardProps {
  title: string;
  /** Grid columns of the fields. */
  columns?: 3 | 4;
  /** Controls at the right of the header band. */
  tools?: ReactNode;
  /** Drawn under the grid, across the card. */
  footer?: ReactNode;
  children?: ReactNode;
}

const gridColumns = { 3: 'grid-cols-3', 4: 'grid-cols-4' } as const;

/** A card of a record's screens: the header band over a grid of fields. */
export function SectionCard({ title, columns = 4, tools, footer, children }: SectionCardProps) {
  return (
    <Card data-section={title} className="gap-0 overflow-hidden py-0">
      <SectionHeader>
        <span>{title}</span>
        {tools}
      </SectionHeader>
      {children ? <div className={mergeClassNames('grid gap-4 p-4', gridColumns[columns])}>{children}</div> : null}
      {footer}
    </Card>
  );
}
