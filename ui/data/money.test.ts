import { afterEach, describe, expect, test } from 'vitest';
import { currencies, currencySymbol, formatCurrency, setNumberSeparators } from './money';

afterEach(() => setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' }));

describe('formatCurrency', () => {
  test.each<[number | null, string | undefined, string]>([
    [1234.5, undefined, 'R 1,234.50'],
    [-5, 'ZAR', '-R 5.00'],
    [0, 'ZAR', 'R 0.00'],
    [999.999, 'ZAR', 'R 1,000.00'],
    [1234567.891, 'USD', '$ 1,234,567.89'],
    [42, 'NZD', 'NZ$ 42.00'],
    [42, 'CHF', 'CHF 42.00'],
    [-0.001, 'ZAR', '-R 0.00'],
    [1.005, 'ZAR', 'R 1.00'],
    [0.125, 'ZAR', 'R 0.13'],
    [null, 'ZAR', 'R 0.00'],
    [7, 'CNY', '¥ 7.00'],
    [7, 'JPY', '¥ 7.00'],
    [-0, 'ZAR', 'R 0.00'],
    [123, 'ZAR', 'R 123.00'],
    [1e21, 'ZAR', 'R 1,000,000,000,000,000,000,000.00'],
    [-(2 ** 70), 'ZAR', '-R 1,180,591,620,717,411,303,424.00'],
    [Number.NaN, 'ZAR', 'R 0.00'],
    [Number.NEGATIVE_INFINITY, 'ZAR', 'R 0.00'],
  ])('%s in %s is %s', (amount, code, text) => {
    expect(formatCurrency(amount, code)).toBe(text);
  });

  test.each([
    ['.', ',', 'R 1.234.567,50'],
    [' ', '.', 'R 1 234 567.50'],
    ['', '.', 'R 1234567.50'],
    ['$&', '.', 'R 1$&234$&567.50'],
  ])('thousands %j and decimal %j', (thousandSeparator, decimalSeparator, text) => {
    setNumberSeparators({ thousandSeparator, decimalSeparator });
    expect(formatCurrency(1234567.5, 'ZAR')).toBe(text);
  });

  test('an absent separator keeps the current one', () => {
    setNumberSeparators({ thousandSeparator: '.', decimalSeparator: ',' });
    setNumberSeparators({ thousandSeparator: ' ' });
    expect(formatCurrency(1234.5)).toBe('R 1 234,50');
  });
});

describe('currencySymbol', () => {
  test('every table entry answers its symbol; unknown codes answer themselves', () => {
    expect(currencies.map((currency) => currency.code)).toEqual([
      'ZAR',
      'USD',
      'EUR',
      'GBP',
      'CNY',
      'JPY',
      'AUD',
      'CAD',
      'NZD',
    ]);
    expect(currencies.map((currency) => currencySymbol(currency.code))).toEqual([
      'R',
      '$',
      '€',
      '£',
      '¥',
      '¥',
      'A$',
      'C$',
      'NZ$',
    ]);
    expect(['CHF', 'constructor', ''].map(currencySymbol)).toEqual(['CHF', 'constructor', '']);
  });
});
