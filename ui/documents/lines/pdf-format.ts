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

/** A quantity or rate in its shortest decimal form: 1, 2.5, no grouping and never an exponent. */
export function formatPlainNumber(value: number): string {
  const shortest = String(value);
  // From 1e21 up and below 1e-6 the shortest form has an exponent ("1e+22"): the point moves instead.
  const exponentForm = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(shortest);
  if (!exponentForm) return shortest;
  const [, sign, first, rest = '', exponent] = exponentForm;
  const digits = first + rest;
  const shift = Number(exponent);
  if (shift > 0) return `${sign}${digits.padEnd(shift + 1, '0')}`;
  return `${sign}0.${digits.padStart(digits.length - shift - 1, '0')}`;
}

/** "15%" for a rate above zero, "—" otherwise. */
export function formatPercentCell(value: number): string {
  return value > 0 ? `${formatPlainNumber(value)}%` : '—';
}
