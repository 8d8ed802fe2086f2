// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, test } from 'vitest';
import { setInvokeTransport, type InvokeTransport } from '@/data/bridge';
import { executeSql, selectRows } from '@/data/database';
import { setNumberSeparators } from '@/data/money';
import { chooseOption } from '@/test/choose';
import { holdStatements } from '@/test/injected-failure';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { createProduct, getProduct } from './product-data';

const database = useRealDatabase();
// After-each hooks run last registered first: this one runs once the plain bridge is back.
afterEach(() => executeSql('UPDATE business_profile SET default_tax_rate = 15'));
useScreenTests(database);

const input = (name: string) => document.getElementById(`product-${name}`) as HTMLInputElement;
const type = (name: string, value: string) => fireEvent.change(input(name), { target: { value } });
const tick = (name: string) => fireEvent.click(input(name));
const title = () => document.querySelector('[data-slot=product-form] h2')?.textContent;
const submitButton = () => screen.getByRole('button', { name: /Create Product|Save Changes/ }) as HTMLButtonElement;
const strip = () => document.querySelector('[data-slot=vat-strip]')?.textContent ?? null;
const productIds = async () => (await selectRows<{ id: string }>('SELECT id FROM products')).map((row) => row.id);

const choose = (name: string, label: string) => chooseOption(input(name), label);

async function saveAndLand(router: ReturnType<typeof renderRoute>['router']) {
  fireEvent.click(submitButton());
  await waitFor(() => expect(router.state.location.pathname).toMatch(/^\/products\/[0-9a-f-]{36}$/));
  return (await getProduct(router.state.location.pathname.split('/')[2]))!;
}

describe('a new product', () => {
  test('starts as a service at 15 %, saves every field and opens its detail', async () => {
    const outcome = spyOnOutcome();
    const { router } = renderRoute('/products/new');
    expect(title()).toBe('New Product / Service');
    expect([input('tax_rate').value, input('unit_price').value, input('stock_on_hand')]).toEqual(['15', '0', null]);
    type('name', 'Site visit "Cape Town"');
    type('sku', 'VIS-1');
    type('unit', 'hour');
    type('product_description', 'Travel and\nassessment');
    await choose('category_id', 'Services Revenue');
    type('unit_price', '850');
    type('cost', '300.5');
    type('tax_rate', '7.5');
    const saved = await saveAndLand(router);
    expect(saved).toMatchObject({
      name: 'Site visit "Cape Town"',
      type: 'service',
      sku: 'VIS-1',
      unit: 'hour',
      product_description: 'Travel and\nassessment',
      category_id: 'cat-inc-02',
      unit_price: 850,
      cost: 300.5,
      tax_rate: 7.5,
      is_tax_inclusive: 0,
      stock_tracked: 0,
      is_archived: 0,
    });
    expect(outcome.success).toHaveBeenCalledWith('Product created');
    expect(await screen.findByRole('heading', { name: 'Site visit "Cape Town"' })).toBeTruthy();
  });

  test.each([
    { profile: 20, shown: '20' },
    { profile: 0, shown: '9' },
  ])('a profile default of $profile, answering after the user typed 9, leaves $shown', async ({ profile, shown }) => {
    await executeSql('UPDATE business_profile SET default_tax_rate = ?', [profile]);
    const release = holdStatements(database, /^SELECT default_tax_rate FROM business_profile LIMIT 1$/);
    const { queryClient } = renderRoute('/products/new');
    type('tax_rate', '9');
    type('name', 'Kept');
    release();
    await waitFor(() => expect(queryClient.getQueryData(['default-tax-rate'])).toBe(profile));
    expect(input('tax_rate').value).toBe(shown);
    expect(input('name').value).toBe('Kept');
  });

  test('the preview follows the unsaved values', () => {
    renderRoute('/products/new');
    expect(strip()).toBeNull();
    type('unit_price', '115');
    tick('is_tax_inclusive');
    expect(strip()).toBe('Excl. VAT: R 100.00VAT (15%): R 15.00Incl. VAT: R 115.00');
    type('cost', '60');
    expect(strip()).toBe('Excl. VAT: R 100.00VAT (15%): R 15.00Incl. VAT: R 115.00Margin: 40.0%');
    expect(document.querySelector('[data-slot=margin]')?.className).toContain('text-green-600');
    type('cost', '200');
    expect(document.querySelector('[data-slot=margin]')?.textContent).toBe('Margin: -100.0%');
    expect(document.querySelector('[data-slot=margin]')?.className).toContain('text-destructive');
    // No figures without a rate to compute them from; they come back with one.
    type('tax_rate', '');
    expect(strip()).toBeNull();
    type('tax_rate', '15');
    expect(strip()).toBe('Excl. VAT: R 100.00VAT (15%): R 15.00Incl. VAT: R 115.00Margin: -100.0%');
    // A rate that leaves no price to divide by shows no margin rather than "-Infinity%".
    type('tax_rate', '-100');
    expect(document.querySelector('[data-slot=margin]')?.textContent).toBe('Margin: —');
    type('unit_price', '0');
    expect(strip()).toBeNull();
  });

  test('stock fields show while tracking is on; hidden ones keep their values and are saved', async () => {
    const { router } = renderRoute('/products/new');
    type('name', 'Bolts');
    tick('stock_tracked');
    type('stock_on_hand', '40.25');
    type('stock_reorder_point', '10');
    tick('stock_tracked');
    expect(input('stock_on_hand')).toBeNull();
    const saved = await saveAndLand(router);
    expect(saved).toMatchObject({ stock_tracked: 0, stock_on_hand: 40.25, stock_reorder_point: 10 });
  });

  test('a name of blanks is saved as typed', async () => {
    const { router } = renderRoute('/products/new');
    type('name', '   ');
    expect((await saveAndLand(router)).name).toBe('   ');
  });
});

describe('refused saves: nothing is stored and the input stays', () => {
  test.each([
    { what: 'a tax rate off the 0.5 step', field: 'tax_rate', value: '15.25', toast: false },
    { what: 'a tax rate above 100', field: 'tax_rate', value: '101', toast: false },
    { what: 'a negative price', field: 'unit_price', value: '-1', toast: false },
    { what: 'a price with three decimals', field: 'unit_price', value: '9.999', toast: false },
    {
      what: 'a price beyond the largest amount',
      field: 'unit_price',
      value: '1e308',
      toast: false,
      message: 'Value must be less than or equal to 9999999999.99',
    },
    {
      what: 'a decimal comma while the separator is "."',
      field: 'cost',
      value: '12,50',
      toast: false,
      message: 'Enter a number',
    },
    { what: 'an emptied price reaches the database as NULL', field: 'unit_price', value: '', toast: true },
    {
      what: 'an emptied hidden stock field reaches the database as NULL',
      field: 'stock_on_hand',
      value: '',
      toast: true,
    },
  ])('$what', async ({ field, value, toast, message }) => {
    const outcome = spyOnOutcome();
    const before = await productIds();
    const { router } = renderRoute('/products/new');
    type('name', 'Half typed');
    if (field === 'stock_on_hand') tick('stock_tracked');
    type(field, value);
    if (field === 'stock_on_hand') tick('stock_tracked');
    fireEvent.click(submitButton());
    if (toast) await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Failed to save product'));
    await waitFor(() => expect(submitButton().disabled).toBe(false));
    expect(outcome.console).toHaveBeenCalledTimes(toast ? 1 : 0);
    expect(outcome.success).not.toHaveBeenCalled();
    expect(router.state.location.pathname).toBe('/products/new');
    expect(input('name').value).toBe('Half typed');
    if (field !== 'stock_on_hand') expect(input(field).value).toBe(value);
    if (message) expect(input(field).nextElementSibling?.textContent).toBe(message);
    expect(await productIds()).toEqual(before);
  });

  test('an empty name saves nothing, shows no toast, says why under Name and moves the focus there', async () => {
    const outcome = spyOnOutcome();
    const before = await productIds();
    renderRoute('/products/new');
    type('unit_price', '10');
    fireEvent.click(submitButton());
    await waitFor(() => expect(document.activeElement).toBe(input('name')));
    expect(input('name').nextElementSibling?.textContent).toBe(input('name').validationMessage);
    expect(outcome.error).not.toHaveBeenCalled();
    expect(outcome.success).not.toHaveBeenCalled();
    expect(await productIds()).toEqual(before);
  });
});

describe('editing', () => {
  test('loads the stored row with both flags ticked; clearing them stores 0', async () => {
    const outcome = spyOnOutcome();
    const id = await createProduct({
      name: 'Crate',
      type: 'bundle',
      sku: 'CR-1',
      unit_price: 230,
      cost: 100,
      tax_rate: 15,
      is_tax_inclusive: 1,
      stock_tracked: 1,
      stock_on_hand: 7,
      stock_reorder_point: 2,
      category_id: 'cat-inc-01',
    });
    const { router } = renderRoute(`/products/${id}/edit`);
    await waitFor(() => expect(input('name').value).toBe('Crate'));
    expect(title()).toBe('Crate');
    expect(input('type').textContent).toBe('Bundle');
    await waitFor(() => expect(input('category_id').textContent).toBe('Sales Revenue'));
    expect([input('is_tax_inclusive').checked, input('stock_tracked').checked, input('stock_on_hand').value]).toEqual([
      true,
      true,
      '7',
    ]);
    await choose('category_id', 'Interest Income');
    tick('is_tax_inclusive');
    tick('stock_tracked');
    type('name', '');
    expect(title()).toBe('Edit Product');
    type('name', 'Crate XL');
    const saved = await saveAndLand(router);
    expect(saved).toMatchObject({
      id,
      name: 'Crate XL',
      type: 'bundle',
      is_tax_inclusive: 0,
      stock_tracked: 0,
      stock_on_hand: 7,
      category_id: 'cat-inc-03',
    });
    expect(outcome.success).toHaveBeenCalledWith('Product updated');
  });

  test('with the decimal comma of the settings, shows and takes it, and stores what "." would', async () => {
    setNumberSeparators({ thousandSeparator: '.', decimalSeparator: ',' });
    try {
      const id = await createProduct({ name: 'Geyser valve', unit_price: 1076.4, tax_rate: 7.5, stock_tracked: 1 });
      const { router } = renderRoute(`/products/${id}/edit`);
      await waitFor(() => expect(input('name').value).toBe('Geyser valve'));
      expect([input('unit_price').value, input('tax_rate').value]).toEqual(['1076,4', '7,5']);
      type('cost', '395,50');
      type('stock_on_hand', '2,25');
      expect(strip()).toBe('Excl. VAT: R 1.076,40VAT (7.5%): R 80,73Incl. VAT: R 1.157,13Margin: 63.3%');
      expect(await saveAndLand(router)).toMatchObject({ unit_price: 1076.4, cost: 395.5, tax_rate: 7.5 });
    } finally {
      setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' });
    }
  });

  test('keeps the stored rate: the profile default is for new products only', async () => {
    await executeSql('UPDATE business_profile SET default_tax_rate = 20');
    const id = await createProduct({ name: 'Old rate', tax_rate: 14 });
    renderRoute(`/products/${id}/edit`);
    await waitFor(() => expect(input('name').value).toBe('Old rate'));
    expect(input('tax_rate').value).toBe('14');
  });

  test('"Save Changes" stays disabled until the product has loaded', async () => {
    const id = await createProduct({ name: 'Slow loader' });
    const release = holdStatements(database, /^SELECT \* FROM products WHERE id = \?$/);
    renderRoute(`/products/${id}/edit`);
    expect(title()).toBe('Edit Product');
    expect(submitButton().disabled).toBe(true);
    type('name', 'Typed too early');
    fireEvent.submit(document.querySelector('form')!);
    release();
    await waitFor(() => expect(input('name').value).toBe('Slow loader'));
    expect(submitButton().disabled).toBe(false);
    expect((await getProduct(id))?.name).toBe('Slow loader');
  });

  test.each(['no-such-id', "x' OR '1'='1"])(
    'an id without a row (%s) shows "Product not found" and no save',
    async (id) => {
      const outcome = spyOnOutcome();
      const before = await selectRows('SELECT * FROM products');
      renderRoute(`/products/${encodeURIComponent(id)}/edit`);
      expect(await screen.findByText('Product not found')).toBeTruthy();
      expect(document.querySelector('[data-slot=product-form]')).toBeNull();
      expect(screen.queryByRole('button', { name: 'Save Changes' })).toBeNull();
      expect(outcome.success).not.toHaveBeenCalled();
      expect(await selectRows('SELECT * FROM products')).toEqual(before);
    },
  );

  test('a first read that fails says so, not "Product not found", and offers no form', async () => {
    setInvokeTransport(() => Promise.reject('error returned from database: (code: 5) database is locked'));
    renderRoute('/products/any/edit');
    expect(
      await screen.findByText(
        'The product could not be loaded: error returned from database: (code: 5) database is locked',
      ),
    ).toBeTruthy();
    expect(screen.queryByText('Product not found')).toBeNull();
    expect(document.querySelector('[data-slot=product-form]')).toBeNull();
  });

  test.each([
    {
      what: 'fails',
      answer: (): ReturnType<InvokeTransport> =>
        Promise.reject('error returned from database: (code: 5) database is locked'),
    },
    { what: 'finds no row', answer: (): ReturnType<InvokeTransport> => Promise.resolve([]) },
  ])('a re-read that $what keeps the loaded form and the typing, and the save still works', async ({ answer }) => {
    const outcome = spyOnOutcome();
    const id = await createProduct({ name: 'Loaded once', unit_price: 10 });
    const { router, queryClient } = renderRoute(`/products/${id}/edit`);
    await waitFor(() => expect(input('name').value).toBe('Loaded once'));
    type('name', 'Typed after loading');
    setInvokeTransport((command, args) =>
      (args as { query?: string })?.query === 'SELECT * FROM products WHERE id = ?'
        ? answer()
        : database.bridge.invoke(command, args),
    );
    await act(() => queryClient.refetchQueries({ queryKey: ['product', id] }));
    expect(screen.queryByText('Product not found')).toBeNull();
    expect(input('name').value).toBe('Typed after loading');
    setInvokeTransport(database.bridge.invoke);
    fireEvent.click(submitButton());
    await waitFor(() => expect(router.state.location.pathname).toBe(`/products/${id}`));
    expect((await getProduct(id))?.name).toBe('Typed after loading');
    expect(outcome.success).toHaveBeenCalledWith('Product updated');
  });
});
