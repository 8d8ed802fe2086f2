// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { executeSql } from '@/data/database';
import { chooseTab } from '@/test/choose';
import { injectedFailure } from '@/test/injected-failure';
import { renderRoute, renderRouteShowing } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { firstSeededCategoryRows, lastSeededCategoryRow } from '@/test/seeded-categories';
import { useRealDatabase } from '@/test/sql-bridge';
import { createProduct, type NewProduct } from './product-data';

const database = useRealDatabase();
useScreenTests(database);

const ids: Record<string, string> = {};
const seeded: Record<string, NewProduct> = {
  inclusive: {
    name: 'Support plan',
    sku: 'SUP-1',
    type: 'service',
    unit_price: 115,
    cost: 60,
    tax_rate: 15,
    is_tax_inclusive: 1,
    unit: 'month',
    product_description: 'line one\nline two',
    category_id: 'cat-inc-02',
  },
  onTop: {
    name: 'Drill',
    sku: 'DRL-7',
    type: 'product',
    unit_price: 115,
    cost: 130,
    tax_rate: 15,
    stock_tracked: 1,
    stock_on_hand: 0,
    stock_reorder_point: 0,
    unit: 'each',
  },
  free: {
    name: 'Free sample',
    type: 'bundle',
    unit_price: 0,
    cost: 5,
    stock_tracked: 1,
    stock_on_hand: 12,
    stock_reorder_point: 3,
  },
};

beforeAll(async () => {
  for (const [key, product] of Object.entries(seeded)) ids[key] = await createProduct(product);
  await executeSql("UPDATE categories SET is_archived = 1 WHERE id = 'cat-inc-05'");
  await executeSql("UPDATE products SET category_id = 'cat-inc-05' WHERE id = ?", [ids.free]);
  for (let n = 1; n <= 26; n++) await createProduct({ name: `service ${String(n).padStart(2, '0')}`, type: 'service' });
});

const bodyRows = () => screen.getAllByRole('row').slice(1);
const cells = (row: HTMLElement) =>
  within(row)
    .getAllByRole('cell')
    .map((cell) => cell.textContent);
const firstCells = () => bodyRows().map((row) => cells(row)[0]);
// The pager's count is drawn one render after the rows: wait for it.
const resultsLine = () => document.querySelector('[data-slot=pagination-bar] span')?.textContent ?? null;

const openList = () => renderRouteShowing('/products', 'Drill');

describe('product list', () => {
  test('every active product by name: type, prices, stock and category cells', async () => {
    await openList();
    expect(screen.getByPlaceholderText('Search products & services…')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['All', 'Product', 'Service', 'Bundle']);
    await waitFor(() => expect(resultsLine()).toBe('29 results'));
    const [drill, free, ...services] = bodyRows();
    expect(cells(drill)).toEqual(['Drill', 'DRL-7', 'Product', 'R 115.00', 'R 130.00', '0', '—']);
    // A tracked product at its reorder point is low: red and semibold.
    expect(drill.querySelector('[data-low-stock]')?.className).toBe('font-semibold text-destructive');
    expect(cells(free)).toEqual(['Free sample', '', 'Bundle', 'R 0.00', 'R 5.00', '12', 'Other Income']);
    expect(free.querySelector('[data-low-stock]')).toBeNull();
    expect(free.querySelector<HTMLElement>('[data-slot=category-dot]')?.style.backgroundColor).toBe(
      'rgb(142, 142, 147)',
    );
    expect(cells(services[0])).toEqual(['service 01', '', 'Service', 'R 0.00', 'R 0.00', '—', '—']);
    expect(drill.querySelector('[data-icon=product]')).not.toBeNull();
  });

  test('switching the tab on page 2 shows page 1 of that type', async () => {
    await openList();
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    expect(await screen.findByText('service 24')).toBeTruthy();
    chooseTab('Service');
    expect(await screen.findByText('service 01')).toBeTruthy();
    expect(firstCells().slice(0, 3)).toEqual(['service 01', 'service 02', 'service 03']);
    await waitFor(() => expect(resultsLine()).toBe('27 results'));
    chooseTab('Bundle');
    expect(await screen.findByText('Free sample')).toBeTruthy();
    expect(firstCells()).toEqual(['Free sample']);
  });

  test('a search finds the SKU, returns to page 1 and a click opens the detail', async () => {
    const { router } = await openList();
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    await screen.findByText('service 24');
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'sup-' } });
    expect(await screen.findByText('SUP-1')).toBeTruthy();
    expect(firstCells()).toEqual(['Support plan']);
    fireEvent.click(screen.getByText('Support plan'));
    expect(router.state.location.pathname).toBe(`/products/${ids.inclusive}`);
  });

  test('no match, and a failing read, read "No products found"', async () => {
    await openList();
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'nothing like it' } });
    expect(await screen.findByText('No products found')).toBeTruthy();
    cleanup();
    setInvokeTransport(() => Promise.reject(injectedFailure));
    renderRoute('/products');
    expect(await screen.findByText('No products found')).toBeTruthy();
  });

  test('"New Product" opens the editor', async () => {
    const { router } = await openList();
    fireEvent.click(screen.getByRole('button', { name: 'New Product' }));
    expect(router.state.location.pathname).toBe('/products/new');
  });
});

const fieldValues = (section: string) =>
  Object.fromEntries(
    [...document.querySelectorAll(`[data-section="${section}"] [data-slot=read-only-field]`)].map((field) => [
      field.firstElementChild!.textContent,
      field.lastElementChild!.textContent,
    ]),
  );
const strip = () => document.querySelector('[data-slot=vat-strip]');
const margin = () => document.querySelector('[data-slot=margin]');
const badges = () =>
  [...document.querySelectorAll('[data-slot=badge]')].map((badge) => [
    badge.textContent,
    badge.getAttribute('data-variant'),
  ]);

describe('product detail', () => {
  test('VAT included: the strip, a green margin, the category and no stock card', async () => {
    renderRoute(`/products/${ids.inclusive}`);
    expect(await screen.findByRole('heading', { name: 'Support plan' })).toBeTruthy();
    expect(document.querySelector('[data-slot=price-with-vat]')?.textContent).toBe('R 115.00');
    expect(badges()).toEqual([
      ['Service', 'secondary'],
      ['Active', 'default'],
    ]);
    expect(screen.getByRole('link', { name: 'Products' }).getAttribute('href')).toBe('/products');
    expect(screen.getByRole('link', { name: 'Edit' }).getAttribute('href')).toBe(`/products/${ids.inclusive}/edit`);
    expect(await screen.findByText('Services Revenue')).toBeTruthy();
    expect(fieldValues('Product Details')).toEqual({
      Name: 'Support plan',
      'SKU / Code': 'SUP-1',
      Type: 'Service',
      Category: 'Services Revenue',
      Unit: 'month',
      'Tax Inclusive?': 'Yes',
      Description: 'line one\nline two',
    });
    expect(fieldValues('Pricing')).toEqual({
      'Selling Price': 'R 115.00',
      'Cost Price': 'R 60.00',
      'Tax Rate': '15%',
      Margin: '40.0%',
    });
    expect(margin()?.className).toContain('text-green-600');
    expect(strip()?.textContent).toBe('Excl. VAT: R 100.00VAT (15%): R 15.00Incl. VAT: R 115.00price includes vat');
    expect(document.querySelector('[data-section=Stock]')).toBeNull();
  });

  test('VAT on top with a cost above the price: a red margin and "Low Stock"', async () => {
    renderRoute(`/products/${ids.onTop}`);
    expect(await screen.findByRole('heading', { name: 'Drill' })).toBeTruthy();
    expect(document.querySelector('[data-slot=price-with-vat]')?.textContent).toBe('R 132.25');
    expect(fieldValues('Pricing')).toMatchObject({ Margin: '-13.0%' });
    expect(margin()?.className).toContain('text-destructive');
    expect(strip()?.textContent).toBe('Excl. VAT: R 115.00VAT (15%): R 17.25Incl. VAT: R 132.25vat calculated on top');
    expect(fieldValues('Product Details')).toMatchObject({ Category: '—', 'Tax Inclusive?': 'No' });
    expect(fieldValues('Stock')).toEqual({ 'Stock On Hand': '0 each', 'Reorder Point': '0 each' });
    expect(within(document.querySelector<HTMLElement>('[data-section=Stock]')!).getByText('Low Stock')).toBeTruthy();
  });

  test('a zero price hides the strip and shows no margin; an archived category is not named', async () => {
    renderRoute(`/products/${ids.free}`);
    expect(await screen.findByRole('heading', { name: 'Free sample' })).toBeTruthy();
    expect(document.querySelector('[data-slot=price-with-vat]')?.textContent).toBe('R 0.00');
    expect(strip()).toBeNull();
    expect(fieldValues('Pricing')).toEqual({
      'Selling Price': 'R 0.00',
      'Cost Price': 'R 5.00',
      'Tax Rate': '15%',
      Margin: '—',
    });
    expect(fieldValues('Product Details')).toMatchObject({ 'SKU / Code': '—', Category: '—', Type: 'Bundle' });
    expect(badges()[0]).toEqual(['Bundle', 'outline']);
    expect(fieldValues('Stock')).toEqual({ 'Stock On Hand': '12 ', 'Reorder Point': '3 ' });
    expect(screen.queryByText('Low Stock')).toBeNull();
  });

  test('an archived product opens with its badge; a cost of 0 is an em dash', async () => {
    const id = await createProduct({ name: 'Retired', unit_price: 50 });
    await executeSql('UPDATE products SET is_archived = 1 WHERE id = ?', [id]);
    renderRoute(`/products/${id}`);
    expect(await screen.findByText('Archived')).toBeTruthy();
    expect(fieldValues('Pricing')).toMatchObject({ 'Cost Price': '—', Margin: '—' });
  });

  test.each([
    { what: 'an unknown id', id: 'no-such-id', fail: false },
    { what: 'an id full of quotes', id: "x' OR '1'='1", fail: false },
    { what: 'a failing read', id: 'any', fail: true },
  ])('$what reads "Product not found"', async ({ id, fail }) => {
    if (fail) setInvokeTransport(() => Promise.reject('error returned from database: (code: 5) database is locked'));
    renderRoute(`/products/${encodeURIComponent(id)}`);
    expect(await screen.findByText('Product not found')).toBeTruthy();
  });
});

describe('categories screen', () => {
  const rowTexts = () => bodyRows().map((row) => cells(row));

  test('the active categories in order, read-only', async () => {
    renderRoute('/categories');
    expect(await screen.findByText('Rent & Office')).toBeTruthy();
    // cat-inc-05 was archived above.
    expect(document.querySelector('[data-slot=category-count]')?.textContent).toBe(
      '18 categories · System categories are read-only',
    );
    expect(rowTexts().slice(0, 6)).toEqual(firstSeededCategoryRows);
    expect(rowTexts().at(-1)).toEqual(lastSeededCategoryRow);
    const [expense, income] = [...document.querySelectorAll('[data-slot=category-type]')];
    expect(expense.className).toContain('bg-orange-100');
    expect(income.className).toContain('bg-green-100');
    expect(screen.queryByRole('button')).toBeNull();
  });

  test('one custom category of type "both": the singular word, "Custom" and the blue chip', async () => {
    await executeSql("UPDATE categories SET is_archived = 1 WHERE id != 'cat-exp-01'");
    await executeSql("UPDATE categories SET is_system = 0, type = 'both' WHERE id = 'cat-exp-01'");
    renderRoute('/categories');
    expect(await screen.findByText('1 category · System categories are read-only')).toBeTruthy();
    expect(rowTexts()).toEqual([['Rent & Office', 'both', 'Custom', '1']]);
    expect(document.querySelector('[data-slot=category-type]')?.className).toContain('bg-blue-100');
  });

  test('a failing read shows 0 and "No categories found"', async () => {
    setInvokeTransport(() => Promise.reject(injectedFailure));
    renderRoute('/categories');
    expect(await screen.findByText('No categories found')).toBeTruthy();
    expect(screen.getByText('0 categories · System categories are read-only')).toBeTruthy();
  });
});
