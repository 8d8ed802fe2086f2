import { formatCurrency } from '@/data/money';
import { dateOnly, formatShortDate } from './format-short-date';

/** Amounts on documents read exactly as on screen, with the separators in force. */
export const formatPdfMoney: (amount: number, currencyCode: string) => string = formatCurrency;

/**
 * "05 Mar 2024", or "—" for no value. A year-month-day date is a calendar day and prints as that day
 * in every zone; a timestamp is shown on its calendar day in `timeZone` (the local zone when absent).
 */
export function formatPdfDate(value: string | null | undefined, timeZone?: string): string {
  if (!value) return '—';
  return formatShortDate(value, dateOnly.test(value) ? 'UTC' : timeZone) ?? '—';
}

/** A quantity or rate in its shortest decimal form: 1, 2.5, no grouping. */
export function formatPlainNumber(value: number): string {
  return String(value);
}

/** "15%" for a rate above zero, "—" otherwise. */
export function formatPercentCell(value: number): string {
  return value > 0 ? `${formatPlainNumber(value)}%` : '—';
}
