import type { Product } from '@/data/records';

export type PricedProduct = Pick<Product, 'unit_price' | 'cost' | 'tax_rate' | 'is_tax_inclusive'>;

export interface PriceFigures {
  withoutVat: number;
  vat: number;
  withVat: number;
  /** Percent over cost; null without a cost, or when there is no positive price to divide by. */
  margin: number | null;
}

/** The unrounded figures of the detail screen and of the editor's preview. */
export function priceFigures({ unit_price, cost, tax_rate, is_tax_inclusive }: PricedProduct): PriceFigures {
  const rate = tax_rate / 100;
  const withoutVat = is_tax_inclusive ? unit_price / (1 + rate) : unit_price;
  const withVat = is_tax_inclusive ? unit_price : unit_price * (1 + rate);
  // A zero or broken price would give "-Infinity%" or "NaN%".
  const hasBase = Number.isFinite(withoutVat) && withoutVat > 0;
  return {
    withoutVat,
    vat: withoutVat * rate,
    withVat,
    margin: cost > 0 && hasBase ? ((withoutVat - cost) / withoutVat) * 100 : null,
  };
}

export function isLowStock({
  stock_on_hand,
  stock_reorder_point,
}: Pick<Product, 'stock_on_hand' | 'stock_reorder_point'>) {
  return stock_on_hand <= stock_reorder_point;
}

export function formatMargin(margin: number): string {
  return `${margin.toFixed(1)}%`;
}

/** Red below zero, green otherwise. */
export function marginClassName(margin: number): string {
  return margin < 0 ? 'text-destructive' : 'text-green-600 dark:text-green-400';
}
