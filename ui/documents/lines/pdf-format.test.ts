import { afterEach, describe, expect, test } from 'vitest';
import { formatCurrency, setNumberSeparators } from '@/data/money';
import { formatPdfDate, formatPdfMoney, formatPercentCell, formatPlainNumber } from './pdf-format';

afterEach(() => setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' }));

describe('formatPdfMoney', () => {
  test.each([
    { amount: 1234.5, currency: 'ZAR', thousands: ',', decimals: '.', shown: 'R 1,234.50' },
    { amount: 1234.5, currency: 'ZAR', thousands: '.', decimals: ',', shown: 'R 1.234,50' },
    { amount: -5, currency: 'EUR', thousands: ' ', decimals: '.', shown: '-€ 5.00' },
    { amount: 42, currency: 'CHF', thousands: '', decimals: '.', shown: 'CHF 42.00' },
  ])(
    '$amount $currency with "$thousands" and "$decimals" → $shown, as on screen',
    ({ amount, currency, thousands, decimals, shown }) => {
      setNumberSeparators({ thousandSeparator: thousands, decimalSeparator: decimals });
      expect(formatPdfMoney(amount, currency)).toBe(shown);
      expect(formatPdfMoney(amount, currency)).toBe(formatCurrency(amount, currency));
    },
  );
});

describe('formatPdfDate', () => {
  test.each([
    // A document date is a calendar day: the same day in every zone, also west of Greenwich.
    { value: '2024-03-05', zone: 'Africa/Johannesburg', shown: '05 Mar 2024' },
    { value: '2024-03-05', zone: 'America/Los_Angeles', shown: '05 Mar 2024' },
    { value: '2024-03-05', zone: 'Pacific/Kiritimati', shown: '05 Mar 2024' },
    // A timestamp is a moment, shown on its calendar day where the reader is.
    { value: '2024-12-31T23:30:00.000Z', zone: 'Europe/Athens', shown: '01 Jan 2025' },
    { value: '2024-12-31T23:30:00.000Z', zone: 'America/New_York', shown: '31 Dec 2024' },
    { value: '2025-06-02 08:00:00', zone: 'UTC', shown: '02 Jun 2025' },
    { value: '', zone: 'UTC', shown: '—' },
    { value: null, zone: 'UTC', shown: '—' },
    { value: 'next week', zone: 'UTC', shown: 'next week' },
  ])('$value in $zone → $shown', ({ value, zone, shown }) => {
    expect(formatPdfDate(value, zone)).toBe(shown);
  });
});

describe('numbers in the line table', () => {
  test.each([
    [1, '1', '1%'],
    [2.5, '2.5', '2.5%'],
    [1234567, '1234567', '1234567%'],
    [0, '0', '—'],
    [-3, '-3', '—'],
    // Where the shortest form would take an exponent.
    [1e21, '1000000000000000000000', '1000000000000000000000%'],
    [1.5e22, '15000000000000000000000', '15000000000000000000000%'],
    [1e-7, '0.0000001', '0.0000001%'],
    [1.25e-9, '0.00000000125', '0.00000000125%'],
    [-2.5e-7, '-0.00000025', '—'],
    [-1e25, '-10000000000000000000000000', '—'],
  ])('%s reads %s, as a rate %s', (value, plain, percent) => {
    expect(formatPlainNumber(value)).toBe(plain);
    expect(formatPercentCell(value)).toBe(percent);
  });
});
