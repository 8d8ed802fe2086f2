// Documents whose figures end in half a cent before they are rounded, with the figures as they
// must print: subtotal, discount, taxable amount, VAT and total.
import type { LineValues } from '@/documents/lines/line-items';
import { lineValues } from './invoice-fixtures';

export interface HalfCentDocument {
  name: string;
  discountPercent: number;
  lines: LineValues[];
  figures: [subtotal: string, discount: string, taxable: string, vat: string, total: string];
}

export const halfCentDocuments: HalfCentDocument[] = [
  {
    name: 'VAT of 53.325',
    discountPercent: 0,
    lines: [lineValues({ unit_price: 355.5 })],
    figures: ['355.50', '0.00', '355.50', '53.33', '408.83'],
  },
  {
    name: 'a discount of 0.575',
    discountPercent: 50,
    lines: [lineValues({ unit_price: 1.15 })],
    figures: ['1.15', '0.58', '0.57', '0.09', '0.66'],
  },
  {
    name: 'a discount of 35.015 beside VAT of 47.25135',
    discountPercent: 10,
    lines: [lineValues({ unit_price: 350.01 }), lineValues({ unit_price: 0.14, tax_rate: 0 })],
    figures: ['350.15', '35.02', '315.13', '47.25', '362.38'],
  },
  {
    name: 'a VAT-inclusive price, which stays the total',
    discountPercent: 0,
    lines: [lineValues({ unit_price: 408.83, is_tax_inclusive: 1 })],
    figures: ['355.50', '0.00', '355.50', '53.33', '408.83'],
  },
  {
    name: 'a credit with VAT of -53.325',
    discountPercent: 0,
    lines: [lineValues({ quantity: -1, unit_price: 355.5 })],
    figures: ['-355.50', '0.00', '-355.50', '-53.33', '-408.83'],
  },
  {
    name: 'a credit with 10 % off, a discount of -35.005',
    discountPercent: 10,
    lines: [lineValues({ quantity: -1, unit_price: 350.05 })],
    figures: ['-350.05', '-35.01', '-315.04', '-47.26', '-362.30'],
  },
  {
    name: 'VAT of 16.515 at two rates, one line discounted',
    discountPercent: 0,
    lines: [
      lineValues({ unit_price: 100.1 }),
      lineValues({ quantity: 2, unit_price: 12.5, tax_rate: 7.5, discount_percent: 20 }),
    ],
    figures: ['120.10', '0.00', '120.10', '16.52', '136.62'],
  },
];
