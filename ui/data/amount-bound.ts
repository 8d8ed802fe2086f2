import type { DecimalLimits } from './decimal-text';

/**
 * The largest amount a number field or a document line takes: just under ten billion. A document
 * holds at most 2,730 lines (the line insert's bound values), each at most twice this with its VAT,
 * so each of its figures stays below 2^53 cents: a double still holds every cent exactly there, and
 * `formatCurrency` and the SQL sums print it to the cent.
 */
export const largestAmount = 9_999_999_999.99;

/** Prices, quantities and stock: none below 0, in cents, at most the largest amount. */
export const amountLimits: DecimalLimits = { min: 0, max: largestAmount, step: 0.01 };

/** Tax rates and discounts, in half percents. */
export const percentLimits: DecimalLimits = { min: 0, max: 100, step: 0.5 };
