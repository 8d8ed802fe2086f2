import { describe, expect, test } from 'vitest';
import { formatMargin, isLowStock, priceFigures, type PricedProduct } from './price-figures';

const product = (fields: Partial<PricedProduct>): PricedProduct => ({
  unit_price: 115,
  cost: 60,
  tax_rate: 15,
  is_tax_inclusive: 1,
  ...fields,
});

describe('priceFigures', () => {
  test.each([
    { what: 'VAT included', given: {}, figures: ['100.00', '15.00', '115.00'], margin: '40.0%' },
    { what: 'VAT on top', given: { is_tax_inclusive: 0 }, figures: ['115.00', '17.25', '132.25'], margin: '47.8%' },
    {
      what: 'a cost above the price',
      given: { cost: 130, is_tax_inclusive: 0 },
      figures: ['115.00', '17.25', '132.25'],
      margin: '-13.0%',
    },
    { what: 'no cost', given: { cost: 0 }, figures: ['100.00', '15.00', '115.00'], margin: null },
    { what: 'no VAT', given: { tax_rate: 0 }, figures: ['115.00', '0.00', '115.00'], margin: '47.8%' },
    // Nothing to divide by: no "-Infinity%" and no "NaN%".
    { what: 'a zero price with a cost', given: { unit_price: 0 }, figures: ['0.00', '0.00', '0.00'], margin: null },
    {
      what: 'a negative price',
      given: { unit_price: -10, is_tax_inclusive: 0 },
      figures: ['-10.00', '-1.50', '-11.50'],
      margin: null,
    },
    { what: 'an emptied price field', given: { unit_price: Number.NaN }, figures: ['NaN', 'NaN', 'NaN'], margin: null },
    {
      what: 'a rate of -100 % included',
      given: { tax_rate: -100 },
      figures: ['Infinity', '-Infinity', '115.00'],
      margin: null,
    },
  ])('$what', ({ given, figures, margin }) => {
    const result = priceFigures(product(given));
    expect([result.withoutVat, result.vat, result.withVat].map((value) => value.toFixed(2))).toEqual(figures);
    expect(result.margin === null ? null : formatMargin(result.margin)).toBe(margin);
  });

  test('nothing is rounded before it is shown', () => {
    expect(priceFigures(product({ unit_price: 100 })).withoutVat).toBeCloseTo(86.956521739, 8);
  });
});

test.each([
  { stock_on_hand: 0, stock_reorder_point: 0, low: true },
  { stock_on_hand: 5, stock_reorder_point: 5, low: true },
  { stock_on_hand: 5.01, stock_reorder_point: 5, low: false },
])('stock $stock_on_hand at reorder point $stock_reorder_point is low: $low', ({ low, ...stock }) => {
  expect(isLowStock(stock)).toBe(low);
});
