import { describe, expect, test } from 'vitest';
import { executeSql, selectRows } from '@/data/database';
import { toFixedTwo } from '@/data/money';
import type { LineItem } from '@/data/records';
import { halfCentDocuments } from '@/test/half-cent-documents';
import { useRealDatabase } from '@/test/sql-bridge';
import {
  calculateDocumentTotals,
  lineGrossAmount,
  lineItemsInsert,
  lineNetAmount,
  lineTaxAmount,
  newLineItem,
  sqlDocumentFigures,
  toDisplayLineItems,
  toEditableLineItems,
  toLineValues,
  type EditableLineItem,
} from './line-items';

useRealDatabase();

const line = (fields: Partial<EditableLineItem>): EditableLineItem => ({ ...newLineItem(), ...fields });

const lineA = line({ quantity: 2, unit_price: 100, discount_percent: 10, tax_rate: 15 });
const lineB = line({ quantity: 1, unit_price: 115, tax_rate: 15, is_tax_inclusive: true });
const lineC = line({ quantity: 3, unit_price: 50, tax_rate: 0 });

const storedRow = (fields: Partial<LineItem>): LineItem => ({
  id: 'line-1',
  invoice_id: 'inv-1',
  quote_id: null,
  purchase_order_id: null,
  product_id: 'prod-1',
  item_description: 'Consulting',
  quantity: 2,
  unit_price: 350,
  unit: 'hour',
  tax_rate: 15,
  is_tax_inclusive: 1,
  discount_percent: 5,
  sort_order: 0,
  created_at: '2026-03-05T10:11:12.345Z',
  ...fields,
});

describe('line amounts', () => {
  test.each([
    { what: 'worked line A', item: lineA, net: 180, tax: 27, gross: 207 },
    { what: 'worked line B, inclusive', item: lineB, net: 100, tax: 15, gross: 115 },
    { what: 'worked line C, no VAT', item: lineC, net: 150, tax: 0, gross: 150 },
    {
      what: 'line B marked exclusive',
      item: { ...lineB, is_tax_inclusive: false },
      net: 115,
      tax: 17.25,
      gross: 132.25,
    },
    {
      what: 'a full line discount',
      item: line({ quantity: 4, unit_price: 80, discount_percent: 100 }),
      net: 0,
      tax: 0,
      gross: 0,
    },
    {
      what: 'negative values, unclamped',
      item: line({ quantity: -2, unit_price: 10, discount_percent: -50 }),
      net: -30,
      tax: -4.5,
      gross: -34.5,
    },
  ])('$what', ({ item, net, tax, gross }) => {
    expect(lineNetAmount(item)).toBeCloseTo(net, 9);
    expect(lineTaxAmount(item)).toBeCloseTo(tax, 9);
    expect(lineGrossAmount(item)).toBeCloseTo(gross, 9);
  });
});

describe('calculateDocumentTotals', () => {
  test.each([
    {
      what: 'lines A, B, C with 10 %',
      lines: [lineA, lineB, lineC],
      discount: 10,
      totals: [430, 43, 387, 37.8, 424.8],
    },
    {
      what: 'lines A, B, C without discount',
      lines: [lineA, lineB, lineC],
      discount: 0,
      totals: [430, 0, 430, 42, 472],
    },
    { what: 'line A with 5 %', lines: [lineA], discount: 5, totals: [180, 9, 171, 25.65, 196.65] },
    { what: 'no lines', lines: [], discount: 25, totals: [0, 0, 0, 0, 0] },
    { what: 'a 100 % document discount', lines: [lineA, lineB], discount: 100, totals: [280, 280, 0, 0, 0] },
    {
      what: 'each line at its own rate',
      lines: [line({ unit_price: 100, tax_rate: 15 }), line({ unit_price: 100, tax_rate: 7.5 })],
      discount: 20,
      totals: [200, 40, 160, 18, 178],
    },
  ])('$what', ({ lines, discount, totals }) => {
    const { subtotal, docDiscount, taxableAmount, taxTotal, total } = calculateDocumentTotals(lines, discount);
    [subtotal, docDiscount, taxableAmount, taxTotal, total].forEach((figure, index) =>
      expect(figure, `figure ${index}`).toBeCloseTo(totals[index], 9),
    );
  });
});

describe('calculateDocumentTotals rounds to cents before it adds', () => {
  const cents = (figure: string) => Math.round(Number(figure) * 100);

  test.each(halfCentDocuments)('$name', ({ lines, discountPercent, figures }) => {
    const items = toDisplayLineItems(
      lines.map((values, position) => ({ ...storedRow({ id: `l${position}` }), ...values })),
    );
    const { subtotal, docDiscount, taxableAmount, taxTotal, total } = calculateDocumentTotals(items, discountPercent);
    const printed = [subtotal, docDiscount, taxableAmount, taxTotal, total].map(toFixedTwo);
    expect(printed).toEqual(figures);
    const [printedSubtotal, printedDiscount, printedTaxable, printedVat, printedTotal] = printed.map(cents);
    expect(printedSubtotal - printedDiscount).toBe(printedTaxable);
    expect(printedTaxable + printedVat).toBe(printedTotal);
  });

  test('each figure is a whole number of cents', () => {
    const figures = Object.values(calculateDocumentTotals([line({ quantity: 3, unit_price: 0.1, tax_rate: 7.5 })], 33));
    expect(figures.map((figure) => Number(figure.toFixed(2)))).toEqual(figures);
  });
});

describe('mappings', () => {
  test('newLineItem is a blank line with a fresh key', () => {
    const [first, second] = [newLineItem(), newLineItem()];
    expect(first).toEqual({
      _key: expect.stringMatching(/^[0-9a-f-]{36}$/),
      product_id: null,
      item_description: '',
      quantity: 1,
      unit_price: 0,
      unit: '',
      tax_rate: 15,
      is_tax_inclusive: false,
      discount_percent: 0,
    });
    expect(first._key).not.toBe(second._key);
  });

  test('no stored rows give one blank line at the default rate; rows give one line each', () => {
    expect(toEditableLineItems([], 7.5)).toEqual([{ ...newLineItem(), _key: expect.any(String), tax_rate: 7.5 }]);
    const rows = [storedRow({}), storedRow({ id: 'line-2', is_tax_inclusive: 0, sort_order: 1 })];
    expect(toEditableLineItems(rows, 7.5).map((item) => item.is_tax_inclusive)).toEqual([true, false]);
  });

  test.each([
    { stored: 1, inclusive: true },
    { stored: 0, inclusive: false },
    { stored: 2, inclusive: false },
    { stored: '1' as unknown as number, inclusive: false },
  ])('a stored flag $stored is inclusive: $inclusive', ({ stored, inclusive }) => {
    expect(toDisplayLineItems([storedRow({ is_tax_inclusive: stored })])[0].is_tax_inclusive).toBe(inclusive);
  });

  test('stored → display → stored keeps the eight values; display lines are keyed by id', () => {
    const row = storedRow({});
    const [display] = toDisplayLineItems([row]);
    expect(display._key).toBe('line-1');
    expect(toLineValues([display])).toEqual([
      {
        product_id: 'prod-1',
        item_description: 'Consulting',
        quantity: 2,
        unit_price: 350,
        unit: 'hour',
        tax_rate: 15,
        is_tax_inclusive: 1,
        discount_percent: 5,
      },
    ]);
  });
});

describe('document figures in SQL through the native command set', () => {
  test('equal calculateDocumentTotals to the double, for documents with and without lines', async () => {
    const now = '2026-03-05T10:11:12.345Z';
    await executeSql("INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES ('c1', 'Thandi', ?, ?)", [
      now,
      now,
    ]);
    const documents = [
      { id: 'worked', discount: 10, items: [lineA, lineB, lineC] },
      {
        id: 'odd-amounts',
        discount: 12.5,
        items: [
          lineA,
          line({ quantity: 1.5, unit_price: 19.99, discount_percent: 12.5, tax_rate: 15, is_tax_inclusive: true }),
        ],
      },
      { id: 'flag-2', discount: 0, items: [lineB] },
      { id: 'without-lines', discount: 10, items: [] },
    ];
    for (const { id, discount, items } of documents) {
      await executeSql(
        "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, discount_percent, created_at, updated_at) VALUES (?, ?, '2026-03-05', '2026-04-04', 'c1', ?, ?, ?)",
        [id, id, discount, now, now],
      );
      const insert = lineItemsInsert('invoice_id', id, toLineValues(items), now);
      if (insert) await executeSql(insert.sql, insert.params);
    }
    // A stored flag other than 1 is exclusive in SQL too.
    await executeSql("UPDATE line_items SET is_tax_inclusive = 2 WHERE invoice_id = 'flag-2'");

    const figures = sqlDocumentFigures('invoice_id', 'i');
    const rows = await selectRows<{ id: string; taxableAmount: number; taxTotal: number; total: number }>(
      `SELECT i.id, ${figures.taxableAmount} AS taxableAmount, ${figures.taxTotal} AS taxTotal, ${figures.total} AS total FROM invoices i ORDER BY i.rowid`,
    );
    const expected = documents.map(({ id, discount, items }) => {
      const inSql = id === 'flag-2' ? items.map((item) => ({ ...item, is_tax_inclusive: false })) : items;
      const { taxableAmount, taxTotal, total } = calculateDocumentTotals(inSql, discount);
      return { id, taxableAmount, taxTotal, total };
    });
    expect(rows).toEqual(expected);
    expect(rows[0]).toEqual({ id: 'worked', taxableAmount: 387, taxTotal: 37.8, total: 424.8 });
    expect(rows[3]).toEqual({ id: 'without-lines', taxableAmount: 0, taxTotal: 0, total: 0 });
  });

  test('the line insert writes positions from 0 and one fresh id per line', () => {
    const insert = lineItemsInsert('quote_id', 'q1', toLineValues([lineA, lineB, lineC]), 'now')!;
    expect(insert.params).toHaveLength(36);
    const groups = [0, 1, 2].map((position) => insert.params.slice(position * 12, position * 12 + 12));
    expect(groups.map((group) => [group[1], group[10], group[11]])).toEqual([
      ['q1', 0, 'now'],
      ['q1', 1, 'now'],
      ['q1', 2, 'now'],
    ]);
    expect(new Set(groups.map((group) => group[0])).size).toBe(3);
    expect(lineItemsInsert('quote_id', 'q1', [], 'now')).toBeNull();
  });
});
