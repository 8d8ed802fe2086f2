import type { ReactNode } from 'react';
import { mergeClassNames } from '@/components/merge-class-names';
import { formatCurrency } from '@/data/money';
import type { DocumentTotals } from './line-items';
import { formatPlainNumber } from './pdf-format';

export interface FigureRowProps {
  label: ReactNode;
  children: ReactNode;
  className?: string;
}

/** One figure of a document's box: the label on the left, the amount on the right on one line. */
export function FigureRow({ label, children, className }: FigureRowProps) {
  return (
    <div
      data-slot="figure-row"
      className={mergeClassNames('flex items-center justify-between gap-4 px-3 py-1.5', className)}
    >
      <span>{label}</span>
      <span className="whitespace-nowrap tabular-nums">{children}</span>
    </div>
  );
}

/**
 * The document discount as a deduction: "−" and the amount when above zero, a muted zero when none.
 * A credit's discount is below zero and shows as it is, so that the subtotal less it is the taxable amount.
 */
export function DiscountAmount({ amount, currency }: { amount: number; currency: string }) {
  if (amount > 0) return <span className="text-destructive">−{formatCurrency(amount, currency)}</span>;
  if (amount < 0) return <span className="text-destructive">{formatCurrency(amount, currency)}</span>;
  return <span className="text-muted-foreground">{formatCurrency(0, currency)}</span>;
}

export interface DocumentFiguresProps {
  totals: DocumentTotals;
  discountPercent: number;
  currency: string;
  /** "Total" in the editors; the invoice's detail screen says "Total Due". */
  totalLabel?: string;
}

/** The box of a document's figures beside its notes, on the editors and the detail screens. */
export function DocumentFigures({ totals, discountPercent, currency, totalLabel = 'Total' }: DocumentFiguresProps) {
  const money = (amount: number) => formatCurrency(amount, currency);
  return (
    <div data-slot="document-figures" className="w-72 shrink-0 overflow-hidden rounded-md border text-sm">
      <FigureRow label="Subtotal (excl. VAT)">{money(totals.subtotal)}</FigureRow>
      <FigureRow label={`Discount (${formatPlainNumber(discountPercent)}%)`}>
        <DiscountAmount amount={totals.docDiscount} currency={currency} />
      </FigureRow>
      <FigureRow label="Taxable Amount">{money(totals.taxableAmount)}</FigureRow>
      <FigureRow label="VAT">{money(totals.taxTotal)}</FigureRow>
      <FigureRow label={totalLabel} className="text-base font-bold">
        {money(totals.total)}
      </FigureRow>
    </div>
  );
}
