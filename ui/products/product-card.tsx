import type { ReactNode } from 'react';
import { Card } from '@/components/card';
import { SectionHeader } from '@/components/section-header';

export interface ProductCardProps {
  title: string;
  /** Controls at the right of the header band. */
  tools?: ReactNode;
  /** Drawn under the grid, across the card. */
  footer?: ReactNode;
  children?: ReactNode;
}

/** A card of the product screens: the header band over a four-column grid. */
export function ProductCard({ title, tools, footer, children }: ProductCardProps) {
  return (
    <Card data-section={title} className="gap-0 overflow-hidden py-0">
      <SectionHeader>
        <span>{title}</span>
        {tools}
      </SectionHeader>
      {children ? <div className="grid grid-cols-4 gap-4 p-4">{children}</div> : null}
      {footer}
    </Card>
  );
}
