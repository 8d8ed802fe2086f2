import { largestAmount } from '@/data/amount-bound';
import { formatCurrency } from '@/data/money';
import type { EditableLineItem } from './line-items';

/** Why the line's amount is refused, '' when it is not: Qty × Unit Price beyond the largest amount. */
export function lineAmountRefusal(line: Pick<EditableLineItem, 'quantity' | 'unit_price'>, currency: string): string {
  if (Math.abs(line.quantity * line.unit_price) <= largestAmount) return '';
  return `Qty × Unit Price must be at most ${formatCurrency(largestAmount, currency)}`;
}
