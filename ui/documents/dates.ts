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
