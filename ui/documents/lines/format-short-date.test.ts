import { expect, test } from 'vitest';
import { formatShortDate } from './format-short-date';

test.each([
  { value: '2026-03-05', zone: 'Africa/Johannesburg', shown: '05 Mar 2026' },
  // A date is midnight UTC, so west of Greenwich it falls on the day before.
  { value: '2026-03-05', zone: 'America/New_York', shown: '04 Mar 2026' },
  { value: '2026-03-05T22:30:00.000Z', zone: 'Africa/Johannesburg', shown: '06 Mar 2026' },
  { value: '2026-03-05T22:30:00.000Z', zone: 'UTC', shown: '05 Mar 2026' },
  { value: '2026-03-05T23:30:00+02:00', zone: 'UTC', shown: '05 Mar 2026' },
  // SQLite's own form carries no zone letter but is UTC.
  { value: '2026-12-31 23:30:00', zone: 'Africa/Johannesburg', shown: '01 Jan 2027' },
  { value: '', zone: 'UTC', shown: undefined },
  { value: null, zone: 'UTC', shown: undefined },
  { value: 'soon', zone: 'UTC', shown: 'soon' },
])('$value in $zone → $shown', ({ value, zone, shown }) => {
  expect(formatShortDate(value, zone)).toBe(shown);
});
