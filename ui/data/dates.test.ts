import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { addDays, dueDateAfterTerms, longestPaymentTerms, toIsoDate } from './dates';

// Node reads TZ again whenever it is assigned, so local-time arithmetic follows the zone set here.
const zoneBefore = process.env.TZ;
beforeAll(() => void (process.env.TZ = 'Africa/Johannesburg'));
afterAll(() => {
  if (zoneBefore === undefined) delete process.env.TZ;
  else process.env.TZ = zoneBefore;
});

// 00:30 on 6 March in Johannesburg (UTC+2) is still 5 March in UTC.
const justAfterLocalMidnight = new Date('2026-03-05T22:30:00.000Z');

describe('toIsoDate', () => {
  test.each([
    { moment: justAfterLocalMidnight, date: '2026-03-05' },
    { moment: new Date('2026-12-31T23:59:59.999Z'), date: '2026-12-31' },
    { moment: new Date('2028-02-29T00:00:00.000Z'), date: '2028-02-29' },
  ])('$moment gives $date', ({ moment, date }) => {
    expect(toIsoDate(moment)).toBe(date);
  });
});

describe('addDays', () => {
  test.each([
    { what: 'no days', from: justAfterLocalMidnight, days: 0, due: '2026-03-05' },
    {
      what: 'payment terms of 30 days, counted from the same UTC day',
      from: justAfterLocalMidnight,
      days: 30,
      due: '2026-04-04',
    },
    { what: 'a month roll-over', from: new Date('2026-01-31T10:00:00.000Z'), days: 1, due: '2026-02-01' },
    { what: 'a year roll-over', from: new Date('2026-12-20T10:00:00.000Z'), days: 14, due: '2027-01-03' },
    { what: 'a leap day', from: new Date('2028-02-28T10:00:00.000Z'), days: 1, due: '2028-02-29' },
    { what: 'days back', from: new Date('2026-03-01T10:00:00.000Z'), days: -1, due: '2026-02-28' },
  ])('$what', ({ from, days, due }) => {
    expect(toIsoDate(addDays(from, days))).toBe(due);
  });

  test('keeps the local time of day and leaves its argument alone', () => {
    const later = addDays(justAfterLocalMidnight, 30);
    expect([later.getHours(), later.getMinutes()]).toEqual([0, 30]);
    expect(justAfterLocalMidnight.toISOString()).toBe('2026-03-05T22:30:00.000Z');
  });

  test('counts calendar days, not 24-hour steps, across a daylight-saving change', () => {
    process.env.TZ = 'Europe/Berlin';
    try {
      // Noon on 28 March (UTC+1); the clocks go forward that night, so noon next day is 10:00 UTC.
      expect(addDays(new Date('2026-03-28T11:00:00.000Z'), 1).toISOString()).toBe('2026-03-29T10:00:00.000Z');
    } finally {
      process.env.TZ = 'Africa/Johannesburg';
    }
  });
});

describe('dueDateAfterTerms', () => {
  test.each([
    { terms: 0, due: '2026-03-05' },
    { terms: 14, due: '2026-03-19' },
    { terms: 3650, due: '2036-03-02' },
    // Beyond the ten years the profile form once allowed, and a due date before the issue.
    { terms: 3651, due: '2036-03-03' },
    { terms: 2_900_000, due: '9966-02-08' },
    { terms: -1, due: '2026-03-04' },
    // Whole days: a fraction is cut off.
    { terms: 1.5, due: '2026-03-06' },
    { terms: 14.99, due: '2026-03-19' },
    { terms: -1.5, due: '2026-03-04' },
  ])('terms of $terms days are used: due $due', ({ terms, due }) => {
    expect(dueDateAfterTerms(justAfterLocalMidnight, terms)).toEqual({ date: due, byTerms: true });
  });

  test.each([
    // A year of five or six digits, before year 1, no date at all.
    { what: 'a year past 9999', terms: 3_000_000 },
    { what: 'a year before 1', terms: -740_000 },
    { what: 'beyond any date', terms: 100_000_000 },
    { what: 'no number', terms: Number.NaN },
    { what: 'no end', terms: Number.POSITIVE_INFINITY },
  ])('terms giving $what fall back to the usual 30 days', ({ terms }) => {
    expect(dueDateAfterTerms(justAfterLocalMidnight, terms)).toEqual({ date: '2026-04-04', byTerms: false });
  });
});

describe('longestPaymentTerms', () => {
  test.each([justAfterLocalMidnight, new Date('2026-03-05T12:00:00.000Z'), new Date('9999-12-30T21:59:00.000Z')])(
    'from %s, is the last day that gives a date: the next gives none',
    (moment) => {
      const longest = longestPaymentTerms(moment);
      expect(dueDateAfterTerms(moment, longest)).toEqual({ date: '9999-12-31', byTerms: true });
      expect(dueDateAfterTerms(moment, longest + 1).byTerms).toBe(false);
    },
  );
});
