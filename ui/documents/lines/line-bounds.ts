import { largestAmount } from '@/data/amount-bound';
import { formatCurrency } from '@/data/money';
import type { EditableLineItem } from './line-items';

/** The limits of a line's quantity and unit price: none below 0, cents, at most the largest amount. */
export const lineAmountLimits = { min: 0, max: largestAmount, step: 0.01 } as const;

/** The limits of a line's discount and tax rate and of the document discount, in half percents. */
export const percentLimits = { min: 0, max: 100, step: 0.5 } as const;

/** Why the line's amount is refused, '' when it is not: Qty × Unit Price beyond the largest amount. */
export function lineAmountRefusal(line: Pick<EditableLineItem, 'quantity' | 'unit_price'>, currency: string): string {
  if (Math.abs(line.quantity * line.unit_price) <= largestAmount) return '';
  return `Qty × Unit Price must be at most ${formatCurrency(largestAmount, currency)}`;
}
