/** A stored calendar date, year-month-day, without a time. */
export const dateOnly = /^\d{4}-\d{2}-\d{2}$/;
// SQLite's own timestamps: a UTC date and time separated by a blank, without a zone letter.
const sqliteTimestamp = /^(\d{4}-\d{2}-\d{2}) (\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)$/;

function momentOf(text: string): Date {
  if (dateOnly.test(text)) return new Date(`${text}T00:00:00Z`);
  const sqlite = sqliteTimestamp.exec(text);
  return new Date(sqlite ? `${sqlite[1]}T${sqlite[2]}Z` : text);
}

/**
 * A stored date or timestamp as "05 Mar 2026": a ten-character date is midnight UTC, a timestamp
 * keeps its own zone, and the calendar date is taken in `timeZone` (the local zone when absent).
 * Nothing for an empty value; a text that names no moment is shown as stored.
 */
export function formatShortDate(value: string | null | undefined, timeZone?: string): string | undefined {
  if (!value) return undefined;
  const moment = momentOf(value);
  if (Number.isNaN(moment.getTime())) return value;
  return new Intl.DateTimeFormat('en-ZA', { day: '2-digit', month: 'short', year: 'numeric', timeZone }).format(moment);
}
