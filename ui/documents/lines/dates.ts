import { paymentTermsDays } from '@/data/business-profile';

/** The UTC calendar date of a moment, as ten-character year-month-day text. */
export function toIsoDate(moment: Date): string {
  return moment.toISOString().split('T')[0];
}

/** The same local time of day, `days` local calendar days later; months and years roll over. */
export function addDays(moment: Date, days: number): Date {
  const later = new Date(moment);
  later.setDate(later.getDate() + days);
  return later;
}

const usualTermsDays = 30;

/**
 * The due date of a document issued at `moment` with the business's payment terms. Terms outside the
 * profile form's range (stored by another tool, or before the form had bounds) would give no date or
 * one of more than four year digits, so the usual 30 days apply instead and the console says why.
 */
export function dueDateAfterTerms(moment: Date, terms: number): string {
  const usable = Number.isInteger(terms) && terms >= paymentTermsDays.min && terms <= paymentTermsDays.max;
  if (!usable)
    console.warn(`Payment terms of ${String(terms)} days are not usable; the due date is ${usualTermsDays} days on`);
  return toIsoDate(addDays(moment, usable ? terms : usualTermsDays));
}
