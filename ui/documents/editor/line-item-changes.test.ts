import { describe, expect, test } from 'vitest';
import type { ProductOption } from '@/data/product-options';
import { newLineItem, type EditableLineItem } from '@/documents/lines/line-items';
import { appendBlankLine, changeLine, removeLine, withProductChoice } from './line-item-changes';

const line = (fields: Partial<EditableLineItem> = {}): EditableLineItem => ({ ...newLineItem(), ...fields });

const product = (fields: Partial<ProductOption> = {}): ProductOption => ({
  id: 'prod-1',
  name: 'Website hosting',
  sku: 'HOST-1',
  unit_price: 115,
  unit: 'month',
  tax_rate: 15,
  is_tax_inclusive: 1,
  item_description: 'Shared hosting, 10 GB',
  ...fields,
});

describe('choosing in the product picker', () => {
  const typed = line({
    item_description: 'typed by hand',
    quantity: 3,
    discount_percent: 10,
    unit_price: 5,
    tax_rate: 0,
  });

  test.each([
    {
      what: 'a product with a description fills the line and replaces the typed text',
      before: typed,
      choice: product(),
      after: {
        product_id: 'prod-1',
        item_description: 'Shared hosting, 10 GB',
        unit_price: 115,
        unit: 'month',
        tax_rate: 15,
        is_tax_inclusive: true,
      },
    },
    {
      what: 'a product without a description gives the line its name',
      before: typed,
      choice: product({ item_description: '', is_tax_inclusive: 0 }),
      after: { item_description: 'Website hosting', is_tax_inclusive: false },
    },
    {
      what: 'a stored flag other than 1 is exclusive',
      before: line({ is_tax_inclusive: true }),
      choice: product({ is_tax_inclusive: 2 }),
      after: { is_tax_inclusive: false },
    },
    {
      what: 'another product replaces price, unit, rate, inclusiveness and description again',
      before: withProductChoice(typed, product()),
      choice: product({
        id: 'prod-2',
        name: 'Logo design',
        item_description: '',
        unit_price: 900,
        unit: '',
        tax_rate: 0,
        is_tax_inclusive: 0,
      }),
      after: {
        product_id: 'prod-2',
        item_description: 'Logo design',
        unit_price: 900,
        unit: '',
        tax_rate: 0,
        is_tax_inclusive: false,
      },
    },
    {
      what: '"Remove product link" only unlinks',
      before: withProductChoice(typed, product()),
      choice: null,
      after: {
        product_id: null,
        item_description: 'Shared hosting, 10 GB',
        unit_price: 115,
        unit: 'month',
        tax_rate: 15,
        is_tax_inclusive: true,
      },
    },
  ])('$what', ({ before, choice, after }) => {
    const changed = withProductChoice(before, choice);
    expect(changed).toMatchObject(after);
    // Quantity and line discount are the user's, never the product's.
    expect([changed.quantity, changed.discount_percent, changed._key]).toEqual([
      before.quantity,
      before.discount_percent,
      before._key,
    ]);
  });
});

describe('list changes', () => {
  // Two lines with the same content, told apart only by their keys.
  const items = [
    line({ item_description: 'Same' }),
    line({ item_description: 'Same' }),
    line({ item_description: 'Other' }),
  ];

  test('a change replaces one line and keeps every other line the same object', () => {
    const changed = changeLine(items, items[1]._key, (current) => ({ ...current, quantity: 0 }));
    expect(changed.map((item) => item.quantity)).toEqual([1, 0, 1]);
    expect(changed[0]).toBe(items[0]);
    expect(changed[2]).toBe(items[2]);
    expect(items[1].quantity).toBe(1);
  });

  test('removing a line removes only that line', () => {
    expect(removeLine(items, items[0]._key)).toEqual([items[1], items[2]]);
  });

  test('adding appends one blank line with a key of its own', () => {
    const added = appendBlankLine(items);
    expect(added.slice(0, 3)).toEqual(items);
    expect(added[3]).toEqual({ ...newLineItem(), _key: added[3]._key });
    expect(items.map((item) => item._key)).not.toContain(added[3]._key);
  });
});
