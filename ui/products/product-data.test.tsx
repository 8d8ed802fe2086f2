// @vitest-environment jsdom
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectRows } from '@/data/database';
import { mutateWith } from '@/test/mutate-with';
import { useRealDatabase } from '@/test/sql-bridge';
import { listCategories, listCategoryOptions } from './category-data';
import { getDefaultTaxRate } from './default-tax-rate';
import {
  createProduct,
  getProduct,
  listProducts,
  updateProduct,
  useCreateProduct,
  useUpdateProduct,
  type NewProduct,
  type ProductChanges,
  type ProductListParams,
} from './product-data';

useRealDatabase();

// A small catalogue: every type, mixed case, quotes and accents, one archived row, rows with and
// without a category, and a description that a search must not reach.
const catalogue: NewProduct[] = [
  {
    name: 'consulting hour',
    type: 'service',
    sku: 'SRV-001',
    product_description: 'widget advice',
    category_id: 'cat-inc-02',
  },
  { name: 'Widget', type: 'product', sku: 'WID-42', unit_price: 115, cost: 60 },
  { name: "Installer's Kit", type: 'bundle', sku: 'KIT_1', category_id: 'cat-inc-01' },
  { name: 'Ünïcode Cable', type: 'product', sku: 'CBL-9' },
  { name: 'Old Widget', type: 'product', sku: 'WID-1' },
  { name: '100% Support', type: 'service', sku: '' },
];

const ids: Record<string, string> = {};

beforeAll(async () => {
  for (const product of catalogue) ids[product.name!] = await createProduct(product);
  await executeSql('UPDATE products SET is_archived = 1 WHERE id = ?', [ids['Old Widget']]);
});

const names = (result: { data: { name: string }[] }) => result.data.map((product) => product.name);
// Non-ASCII letters sort after the ASCII ones.
const everyActive = ['100% Support', 'consulting hour', "Installer's Kit", 'Widget', 'Ünïcode Cable'];

describe('listProducts', () => {
  test.each<{ params: ProductListParams; names: string[]; total: number }>([
    { params: { type: 'all' }, names: everyActive, total: 5 },
    { params: { type: 'service' }, names: ['100% Support', 'consulting hour'], total: 2 },
    { params: { type: 'product' }, names: ['Widget', 'Ünïcode Cable'], total: 2 },
    { params: { type: 'bundle' }, names: ["Installer's Kit"], total: 1 },
    { params: { type: 'all', search: '' }, names: everyActive, total: 5 },
    // Name or SKU, anywhere, any ASCII case; never the description ("widget advice").
    { params: { type: 'all', search: 'WIDGET' }, names: ['Widget'], total: 1 },
    { params: { type: 'all', search: 'srv-0' }, names: ['consulting hour'], total: 1 },
    { params: { type: 'all', search: 'advice' }, names: [], total: 0 },
    { params: { type: 'all', search: "r's K" }, names: ["Installer's Kit"], total: 1 },
    { params: { type: 'all', search: 'Ünï' }, names: ['Ünïcode Cable'], total: 1 },
    { params: { type: 'service', search: 'wid' }, names: [], total: 0 },
    // Typed wildcards keep their LIKE meaning.
    { params: { type: 'all', search: '%' }, names: everyActive, total: 5 },
    { params: { type: 'all', search: 'KIT_' }, names: ["Installer's Kit"], total: 1 },
    { params: { type: 'all', page: 2, pageSize: 2 }, names: ["Installer's Kit", 'Widget'], total: 5 },
    { params: { type: 'all', page: 9, pageSize: 2 }, names: [], total: 5 },
  ])('$params', async ({ params, names: expected, total }) => {
    const result = await listProducts(params);
    expect(names(result)).toEqual(expected);
    expect(result.total).toBe(total);
  });

  test('rows carry their category, or nulls without one', async () => {
    const { data } = await listProducts({ type: 'all' });
    expect(data.map(({ name, category_name, category_color }) => [name, category_name, category_color])).toEqual([
      ['100% Support', null, null],
      ['consulting hour', 'Services Revenue', '#007AFF'],
      ["Installer's Kit", 'Sales Revenue', '#34C759'],
      ['Widget', null, null],
      ['Ünïcode Cable', null, null],
    ]);
    expect(data[3]).toEqual({
      id: ids.Widget,
      name: 'Widget',
      sku: 'WID-42',
      type: 'product',
      unit_price: 115,
      cost: 60,
      stock_on_hand: 0,
      stock_reorder_point: 0,
      stock_tracked: 0,
      category_name: null,
      category_color: null,
    });
  });

  test('an archived product is never listed, but can still be opened', async () => {
    expect(await listProducts({ type: 'product', search: 'Old' })).toEqual({ data: [], total: 0 });
    expect((await getProduct(ids['Old Widget']))?.is_archived).toBe(1);
    expect(await getProduct('no-such-id')).toBeNull();
  });
});

describe('createProduct', () => {
  test('with only a name stores the defaults', async () => {
    const product = (await getProduct(await createProduct({ name: 'Bare' })))!;
    expect(product).toMatchObject({
      name: 'Bare',
      product_description: '',
      sku: '',
      type: 'product',
      unit_price: 0,
      unit: '',
      cost: 0,
      tax_rate: 15,
      is_tax_inclusive: 0,
      stock_tracked: 0,
      stock_on_hand: 0,
      stock_reorder_point: 0,
      category_id: null,
      is_archived: 0,
    });
    expect(product.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(product.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(product.updated_at).toBe(product.created_at);
  });

  test.each([
    { given: { tax_rate: 0, unit_price: 0, sku: '' }, stored: { tax_rate: 0, unit_price: 0, sku: '' } },
    { given: { type: null, tax_rate: null }, stored: { type: 'product', tax_rate: 15 } },
    { given: { is_archived: 1 }, stored: { is_archived: 0 } },
    { given: { name: '   ' }, stored: { name: '   ' } },
  ])('keeps given values and only fills absent ones: $given', async ({ given, stored }) => {
    const product = await getProduct(await createProduct({ name: 'Given', ...given }));
    expect(product).toMatchObject(stored);
  });

  test.each([
    { given: { name: undefined }, error: /NOT NULL constraint failed: products\.name/ },
    { given: { unit_price: Number.NaN }, error: /NOT NULL constraint failed: products\.unit_price/ },
    { given: { type: 'gadget' as never }, error: /CHECK constraint failed/ },
    { given: { category_id: 'no-such-category' }, error: /FOREIGN KEY constraint failed/ },
  ])('a refused insert stores nothing: $error', async ({ given, error }) => {
    const before = await selectRows('SELECT id FROM products');
    await expect(createProduct({ name: 'Refused', ...given })).rejects.toMatch(error);
    expect(await selectRows('SELECT id FROM products')).toEqual(before);
  });
});

describe('updateProduct', () => {
  const changes: ProductChanges = {
    name: 'Renamed "Pro"',
    product_description: 'two\nlines',
    sku: 'NEW-1',
    type: 'bundle',
    unit_price: 99.99,
    unit: 'box',
    cost: 12.5,
    tax_rate: 7.5,
    is_tax_inclusive: 1,
    stock_tracked: 1,
    stock_on_hand: 3.25,
    stock_reorder_point: 1,
    category_id: 'cat-exp-05',
  };

  test('writes the 13 columns and updated_at, and leaves the rest', async () => {
    const id = await createProduct({ name: 'Before' });
    await executeSql("UPDATE products SET is_archived = 1, created_at = '2020-01-01T00:00:00.000Z' WHERE id = ?", [id]);
    await updateProduct(id, changes);
    const product = (await getProduct(id))!;
    expect(product).toMatchObject({ ...changes, is_archived: 1, created_at: '2020-01-01T00:00:00.000Z' });
    expect(product.updated_at > product.created_at).toBe(true);
  });

  test.each([
    {
      what: 'a missing value',
      data: { ...changes, unit: undefined },
      error: /NOT NULL constraint failed: products\.unit/,
    },
    {
      what: 'an emptied number',
      data: { ...changes, cost: Number.NaN },
      error: /NOT NULL constraint failed: products\.cost/,
    },
  ])('$what is refused and changes nothing', async ({ data, error }) => {
    const id = await createProduct({ name: 'Unchanged' });
    const before = await getProduct(id);
    await expect(updateProduct(id, data as unknown as ProductChanges)).rejects.toMatch(error);
    expect(await getProduct(id)).toEqual(before);
  });

  test('a null category clears it', async () => {
    const id = await createProduct({ name: 'Had a category', category_id: 'cat-inc-01' });
    await updateProduct(id, { ...changes, category_id: null });
    expect((await getProduct(id))?.category_id).toBeNull();
  });
});

describe('categories', () => {
  test('all 19 active ones, by sort order and then name, so expense and income rows interleave', async () => {
    const categories = await listCategories();
    expect(categories).toHaveLength(19);
    expect(categories.slice(0, 6).map((category) => category.name)).toEqual([
      'Rent & Office',
      'Sales Revenue',
      'Salaries & Wages',
      'Services Revenue',
      'Fuel & Transport',
      'Interest Income',
    ]);
    expect(categories.at(-1)).toMatchObject({ name: 'Other Expenses', sort_order: 14, is_system: 1 });
    const options = await listCategoryOptions();
    expect(options.map((option) => option.id)).toEqual(categories.map((category) => category.id));
    expect(options[0]).toEqual({ id: 'cat-exp-01', name: 'Rent & Office', color_hex: '#5856D6', type: 'expense' });
  });
});

describe('product mutations refresh the lists, the pickers and the saved product', () => {
  test('create', async () => {
    const refused = await mutateWith(useCreateProduct, { name: 'Bad', cost: Number.NaN });
    expect(refused).toMatchObject({ error: expect.stringMatching(/NOT NULL/), keys: [] });
    const created = await mutateWith(useCreateProduct, { name: 'Via hook' });
    expect('value' in created && (await getProduct(created.value))?.name).toBe('Via hook');
    expect(created.keys).toEqual([['products'], ['product-options']]);
  });

  test('update', async () => {
    const id = await createProduct({ name: 'Changed' });
    const refused = await mutateWith(useUpdateProduct, { id, data: { name: 'x' } as ProductChanges });
    expect(refused).toMatchObject({ error: expect.stringMatching(/NOT NULL/), keys: [] });
    const updated = await mutateWith(useUpdateProduct, {
      id,
      data: { ...(await getProduct(id))!, name: 'Changed again' },
    });
    expect(updated.keys).toEqual([['products'], ['product-options'], ['product', id]]);
    expect((await getProduct(id))?.name).toBe('Changed again');
  });
});

describe('default tax rate', () => {
  test('the profile value, then 15 without a profile row', async () => {
    expect(await getDefaultTaxRate()).toBe(15);
    await executeSql('UPDATE business_profile SET default_tax_rate = 0');
    expect(await getDefaultTaxRate()).toBe(0);
    await executeSql('UPDATE business_profile SET default_tax_rate = 16.5');
    expect(await getDefaultTaxRate()).toBe(16.5);
    await executeSql('DELETE FROM business_profile');
    expect(await getDefaultTaxRate()).toBe(15);
  });
});
