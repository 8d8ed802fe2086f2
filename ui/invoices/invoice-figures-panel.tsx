import { formatCurrency } from '@/data/money';
import { DiscountAmount, FigureRow } from './document-figures';
import { calculateDocumentTotals, type EditableLineItem } from './line-items';

export interface InvoiceFiguresPanelProps {
  items: readonly EditableLineItem[];
  discountPercent: number;
  currency: string;
}

/** The invoice's figures as they will be saved, recomputed from the current lines at every change. */
export function InvoiceFiguresPanel({ items, discountPercent, currency }: InvoiceFiguresPanelProps) {
  const totals = calculateDocumentTotals(items, discountPercent);
  return (
    <div data-slot="invoice-figures" className="w-72 overflow-hidden rounded-md border text-sm">
      <FigureRow label="Subtotal (excl. VAT)">{formatCurrency(totals.subtotal, currency)}</FigureRow>
      <FigureRow label={`Discount (${discountPercent}%)`}>
        <DiscountAmount amount={totals.docDiscount} currency={currency} />
      </FigureRow>
      <FigureRow label="Taxable Amount">{formatCurrency(totals.taxableAmount, currency)}</FigureRow>
      <FigureRow label="VAT">{formatCurrency(totals.taxTotal, currency)}</FigureRow>
      <FigureRow label="Total" className="text-base font-bold">
        {formatCurrency(totals.total, currency)}
      </FigureRow>
    </div>
  );
}
