import type { ReactNode } from 'react';
import { mergeClassNames } from '@/components/merge-class-names';
import { formatCurrency } from '@/data/money';

export interface FigureRowProps {
  label: ReactNode;
  children: ReactNode;
  className?: string;
}

/** One figure of a document's box: the label on the left, the amount on the right. */
export function FigureRow({ label, children, className }: FigureRowProps) {
  return (
    <div data-slot="figure-row" className={mergeClassNames('flex items-center justify-between gap-4 px-3 py-1.5', className)}>
      <span>{label}</span>
      <span className="tabular-nums">{children}</span>
    </div>
  );
}

/** The document discount as a deduction: "−" and the amount when above zero, else a muted zero. */
export function DiscountAmount({ amount, currency }: { amount: number; currency: string }) {
  if (amount > 0) return <span className="text-destructive">−{formatCurrency(amount, currency)}</span>;
  return <span className="text-muted-foreground">{formatCurrency(0, currency)}</span>;
}
