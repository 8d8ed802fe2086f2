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

// A document date is ten characters, year 1 to 9999, as a date field can show it and as the lists
// order it as text.
const documentDate = /^\d{4}-\d{2}-\d{2}$/;
const firstDocumentDate = '0001-01-01';

/**
 * The due date of a document issued at `moment` with payment terms of `terms` days, counted in whole
 * days (a fraction is cut off), or null when that is no date a document can carry.
 */
export function dueDateByTerms(moment: Date, terms: number): string | null {
  const due = addDays(moment, Math.trunc(terms));
  if (Number.isNaN(due.getTime())) return null;
  const date = toIsoDate(due);
  return documentDate.test(date) && date >= firstDocumentDate ? date : null;
}

const dayMs = 24 * 60 * 60 * 1000;

/** The longest payment terms, in days, that still give a document date for a document issued at `moment`. */
export function longestPaymentTerms(moment: Date): number {
  let days = Math.floor((Date.UTC(9999, 11, 31) - moment.getTime()) / dayMs);
  if (!Number.isFinite(days)) return 0;
  // The estimate counts UTC days; local days and daylight saving may move the last one by a day.
  while (dueDateByTerms(moment, days + 1) !== null) days += 1;
  while (days > 0 && dueDateByTerms(moment, days) === null) days -= 1;
  return days;
}

export const usualTermsDays = 30;

export interface TermsDueDate {
  date: string;
  /** False when the terms gave no date and the usual 30 days apply instead. */
  byTerms: boolean;
}

/** The due date by the business's payment terms, or 30 days on when they give no date. */
export function dueDateAfterTerms(moment: Date, terms: number): TermsDueDate {
  const date = dueDateByTerms(moment, terms);
  if (date !== null) return { date, byTerms: true };
  return { date: toIsoDate(addDays(moment, usualTermsDays)), byTerms: false };
}

/** What the fallback of `dueDateAfterTerms` is told with. */
export function unusableTermsText(terms: number): string {
  return `Payment terms of ${String(terms)} days give no valid due date, so it is set ${usualTermsDays} days after the issue date.`;
}
