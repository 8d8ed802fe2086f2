import { beforeAll, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import { useRealDatabase } from '@/test/sql-bridge';
import { listProductOptions } from './product-options';

useRealDatabase();

beforeAll(async () => {
  const now = new Date().toISOString();
  const products = [
    ['p-banner', 'banner print', 'BAN', '', 1],
    ['p-audit', 'Audit', 'AUD-7', 'Annual audit, "full" scope', 0],
    ['p-old', 'Archived thing', 'OLD', '', 0],
    ['p-cable', 'Cable', '', '', 0],
  ];
  for (const [id, name, sku, description, inclusive] of products) {
    await executeSql(
      'INSERT INTO products (id, name, sku, product_description, unit_price, unit, tax_rate, is_tax_inclusive, is_archived, created_at, updated_at) VALUES (?, ?, ?, ?, 250.5, ?, 15, ?, ?, ?, ?)',
      [id, name, sku, description, id === 'p-audit' ? 'hour' : '', inclusive, id === 'p-old' ? 1 : 0, now, now],
    );
  }
});

test('every active product, by name without regard to case, its description as the line text', async () => {
  const options = await listProductOptions();
  expect(options.map((option) => option.name)).toEqual(['Audit', 'banner print', 'Cable']);
  expect(options[0]).toEqual({
    id: 'p-audit',
    name: 'Audit',
    sku: 'AUD-7',
    unit_price: 250.5,
    unit: 'hour',
    tax_rate: 15,
    is_tax_inclusive: 0,
    item_description: 'Annual audit, "full" scope',
  });
  expect(options[1].is_tax_inclusive).toBe(1);
});
