import type { ReactNode } from 'react';
import { formatCurrency } from '@/data/money';
import type { PriceFigures } from './price-figures';

export interface VatStripProps {
  figures: PriceFigures;
  taxRate: number;
  currency: string;
  children?: ReactNode;
}

/** The price without VAT, the VAT and the price with VAT in one line under the pricing grid. */
export function VatStrip({ figures, taxRate, currency, children }: VatStripProps) {
  return (
    <div
      data-slot="vat-strip"
      className="flex flex-wrap items-center gap-x-6 gap-y-1 border-t bg-muted/30 px-4 py-2 text-xs tabular-nums"
    >
      <span className="whitespace-nowrap">Excl. VAT: {formatCurrency(figures.withoutVat, currency)}</span>
      <span className="whitespace-nowrap">
        VAT ({taxRate}%): {formatCurrency(figures.vat, currency)}
      </span>
      <span className="whitespace-nowrap font-semibold">Incl. VAT: {formatCurrency(figures.withVat, currency)}</span>
      {children}
    </div>
  );
}
