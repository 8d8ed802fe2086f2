import { describe, expect, test } from 'vitest';
import { decimalRefusal, decimalRefusals, readDecimalText, writeDecimalText } from './decimal-text';

describe('readDecimalText', () => {
  test.each([
    { text: '395.50', separator: '.', value: 395.5 },
    { text: '395,50', separator: ',', value: 395.5 },
    { text: '395.50', separator: ',', value: 395.5 },
    { text: ' 12,5 ', separator: ',', value: 12.5 },
    { text: '12,', separator: ',', value: 12 },
    { text: ',5', separator: ',', value: 0.5 },
    { text: '-3', separator: '.', value: -3 },
    { text: '0.01', separator: '.', value: 0.01 },
    { text: '1e3', separator: '.', value: 1000 },
    { text: '1,5e2', separator: ',', value: 150 },
    { text: '007', separator: '.', value: 7 },
  ])('$text with the separator "$separator" reads as $value', ({ text, separator, value }) => {
    expect(readDecimalText(text, separator)).toBe(value);
  });

  test.each([
    { what: 'an empty text', text: '', separator: '.' },
    { what: 'blanks', text: '   ', separator: '.' },
    { what: 'letters', text: 'abc', separator: '.' },
    { what: 'a comma where the separator is "."', text: '395,50', separator: '.' },
    { what: 'grouping by commas', text: '1,234.50', separator: '.' },
    { what: 'grouping by points', text: '1.234,50', separator: ',' },
    { what: 'grouping by blanks', text: '1 234,50', separator: ',' },
    { what: 'two decimal marks', text: '1.2.3', separator: '.' },
    { what: 'a lone mark', text: ',', separator: ',' },
    { what: 'a lone minus', text: '-', separator: '.' },
    { what: 'a plus sign', text: '+5', separator: '.' },
    { what: 'a currency symbol', text: 'R 5', separator: '.' },
    { what: 'a number beyond any double', text: '1e400', separator: '.' },
    { what: 'an exponent past the bound', text: '1e-99999999', separator: '.' },
    { what: 'Infinity', text: 'Infinity', separator: '.' },
    { what: 'a hexadecimal number', text: '0x10', separator: '.' },
  ])('$what reads as no number', ({ text, separator }) => {
    expect(readDecimalText(text, separator)).toBeNull();
  });

  // Where "." groups thousands, "1.234" is a thousand and more: read as 1.234 it would be a
  // thousandth of what was meant.
  test.each([
    { text: '1.234', decimal: ',', thousands: '.', value: null },
    { text: '1.5', decimal: ',', thousands: '.', value: null },
    { text: '1234,5', decimal: ',', thousands: '.', value: 1234.5 },
    { text: '1.5', decimal: ',', thousands: ' ', value: 1.5 },
    { text: '1.5', decimal: ',', thousands: '', value: 1.5 },
    { text: '1.5', decimal: '.', thousands: '.', value: 1.5 },
    { text: '1,5', decimal: ',', thousands: ',', value: 1.5 },
  ])('$text with "$decimal" and "$thousands" grouping reads as $value', ({ text, decimal, thousands, value }) => {
    expect(readDecimalText(text, decimal, thousands)).toBe(value);
  });
});

describe('writeDecimalText', () => {
  test.each([
    { value: 395.5, separator: ',', text: '395,5' },
    { value: 395.5, separator: '.', text: '395.5' },
    { value: 1000, separator: ',', text: '1000' },
    { value: 0.1 + 0.2, separator: ',', text: '0,30000000000000004' },
    { value: 1.5e-7, separator: ',', text: '1,5e-7' },
    { value: Number.NaN, separator: ',', text: '' },
  ])('$value with "$separator" is "$text"', ({ value, separator, text }) => {
    expect(writeDecimalText(value, separator)).toBe(text);
  });

  test.each([395.5, 0.01, 1.5e-7, 12345678.9, 9_999_999_999.99])('%d reads back as itself', (value) => {
    expect(readDecimalText(writeDecimalText(value, ','), ',')).toBe(value);
  });
});

describe('decimalRefusal', () => {
  const cents = { min: 0, max: 9_999_999_999.99, step: 0.01 };
  const halves = { min: 0, max: 100, step: 0.5 };
  test.each([
    { text: '', limits: cents, separator: '.', refusal: '' },
    { text: '395,50', limits: cents, separator: ',', refusal: '' },
    { text: '395,50', limits: cents, separator: '.', refusal: decimalRefusals.notANumber },
    { text: 'abc', limits: cents, separator: '.', refusal: decimalRefusals.notANumber },
    { text: '-1', limits: cents, separator: '.', refusal: 'Value must be greater than or equal to 0' },
    { text: '101', limits: halves, separator: '.', refusal: 'Value must be less than or equal to 100' },
    { text: '1e308', limits: cents, separator: '.', refusal: 'Value must be less than or equal to 9999999999.99' },
    { text: '1e308', limits: cents, separator: ',', refusal: 'Value must be less than or equal to 9999999999,99' },
    { text: '9999999999,99', limits: cents, separator: ',', refusal: '' },
    { text: '9.999', limits: cents, separator: '.', refusal: decimalRefusals.offStep },
    { text: '15,25', limits: halves, separator: ',', refusal: decimalRefusals.offStep },
    { text: '7,5', limits: halves, separator: ',', refusal: '' },
    { text: '0.3', limits: halves, separator: '.', refusal: decimalRefusals.offStep },
    // On the grid as written, though 0.07 * 100 is 7.000000000000001 in doubles.
    { text: '0.07', limits: cents, separator: '.', refusal: '' },
    { text: '1.10e1', limits: cents, separator: '.', refusal: '' },
    { text: '1e-3', limits: cents, separator: '.', refusal: decimalRefusals.offStep },
    { text: '2.5', limits: { step: 1 }, separator: '.', refusal: decimalRefusals.offStep },
    // The grid starts at the minimum.
    { text: '1', limits: { min: 0.5, step: 1 }, separator: '.', refusal: decimalRefusals.offStep },
    { text: '1.5', limits: { min: 0.5, step: 1 }, separator: '.', refusal: '' },
  ])('"$text" with "$separator": "$refusal"', ({ text, limits, separator, refusal }) => {
    expect(decimalRefusal(text, limits, separator)).toBe(refusal);
  });

  test('a "." is refused where it groups thousands', () => {
    expect(decimalRefusal('1.234', cents, ',', '.')).toBe(decimalRefusals.notANumber);
    expect(decimalRefusal('1234,5', cents, ',', '.')).toBe('');
  });
});
