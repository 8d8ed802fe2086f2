// The catalogue as a user keeps it: a product made in the editor, found in the list and on its
// detail screen, picked in an invoice line, renamed; and the seeded categories.

import { By } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import { firstSeededCategoryRows, lastSeededCategoryRow } from '@/test/seeded-categories';

import { expectPath, expectTexts, lineRow, pageTexts, replaceText, useSession, type App } from './harness';

const db = 'sqlite:brellin.db';
const origin = 'quorvex://localhost';
const kWaitMs = 10_000;

const session = useSession();
let app: App;

beforeAll(async () => {
  app = session.app;
  // The sidebar shows the catalogue group only with the advanced features on.
  const shown = await app.invoke('plugin:sql|execute', {
    db,
    query: 'UPDATE app_settings SET show_advanced_features = 1',
    values: [],
  });
  expect(shown.ok && (shown.value as number[])[0]).toBe(1);
  await app.driver.get(`${origin}/`);
  await app.waitForInterface();
});

async function choose(select: string, option: string): Promise<void> {
  await app.click(await app.byRole('combobox', select));
  await app.click(await app.byRole('option', option));
}

/** A read-only field's text: its label, then its value. */
const fieldText = async (section: string, label: string) =>
  (await pageTexts(app, `[data-section="${section}"] [data-slot=read-only-field]`)).find((text) =>
    text.startsWith(label),
  );

async function openProductPicker(): Promise<void> {
  await app.openFromSidebar('Invoices');
  await app.click(await app.byRole('button', 'New Invoice'));
  await app.click(await (await lineRow(app, 0)).findElement(By.css('[data-slot=product-picker]')));
}

describe('a product made in the editor', () => {
  let id = '';

  test('is created with its price preview and lands on its detail screen', async () => {
    await app.click(await app.byRole('link', 'Products & Services'));
    await app.byText('No products found');
    await app.click(await app.byRole('button', 'New Product'));
    await app.byRole('heading', 'New Product / Service');
    expect(await (await app.byRole('textbox', 'Tax Rate (%)')).getAttribute('value')).toBe('15');

    await app.type(await app.byRole('textbox', 'Name *'), 'Tile & Grout "Pro" kit');
    await choose('Type', 'Product');
    await app.type(await app.byRole('textbox', 'SKU / Code'), 'TGK-01');
    await choose('Category', 'Sales Revenue');
    await app.type(await app.byRole('textbox', 'Unit'), 'box');
    await replaceText(await app.byRole('textbox', 'Selling Price'), '115');
    await replaceText(await app.byRole('textbox', 'Cost Price'), '60');
    await app.click(await app.byRole('checkbox', 'Price includes VAT'));
    await app.click(await app.byRole('checkbox', 'Enable'));
    await replaceText(await app.byRole('textbox', 'Stock On Hand'), '3');
    await replaceText(await app.byRole('textbox', 'Reorder Point'), '5');
    await expectTexts(app, '[data-slot=vat-strip] > span', [
      'Excl. VAT: R 100.00',
      'VAT (15%): R 15.00',
      'Incl. VAT: R 115.00',
      'Margin: 40.0%',
    ]);
    // Without a tax rate there is nothing to compute the figures from: no strip, and never "NaN".
    await replaceText(await app.byRole('textbox', 'Tax Rate (%)'), '');
    await expectTexts(app, '[data-slot=vat-strip] > span', []);
    expect(await app.script<string>('return document.body.innerText')).not.toContain('NaN');
    await replaceText(await app.byRole('textbox', 'Tax Rate (%)'), '15');
    await expectTexts(app, '[data-slot=vat-strip] > span', [
      'Excl. VAT: R 100.00',
      'VAT (15%): R 15.00',
      'Incl. VAT: R 115.00',
      'Margin: 40.0%',
    ]);

    await app.click(await app.byRole('button', 'Create Product'));
    await app.byText('Product created');
    await app.byRole('heading', 'Tile & Grout "Pro" kit');
    id = (await expectPath(app, /^\/products\/[0-9a-f-]{36}$/)).split('/')[2];
    expect(
      await app.select(
        'SELECT name, type, sku, unit, unit_price, cost, tax_rate, is_tax_inclusive, stock_tracked, stock_on_hand, stock_reorder_point, category_id, is_archived FROM products',
      ),
    ).toEqual([
      {
        name: 'Tile & Grout "Pro" kit',
        type: 'product',
        sku: 'TGK-01',
        unit: 'box',
        unit_price: 115,
        cost: 60,
        tax_rate: 15,
        is_tax_inclusive: 1,
        stock_tracked: 1,
        stock_on_hand: 3,
        stock_reorder_point: 5,
        category_id: 'cat-inc-01',
        is_archived: 0,
      },
    ]);
  });

  test('its detail screen shows the price strip, the margin and low stock', async () => {
    expect(await app.text(await app.bySlot('price-with-vat'))).toBe('R 115.00');
    await expectTexts(app, '[data-slot=vat-strip] > span', [
      'Excl. VAT: R 100.00',
      'VAT (15%): R 15.00',
      'Incl. VAT: R 115.00',
      'price includes vat',
    ]);
    expect(await app.text(await app.bySlot('margin'))).toBe('40.0%');
    expect(await fieldText('Product Details', 'Category')).toMatch(/Sales Revenue$/);
    expect(await fieldText('Stock', 'Stock On Hand')).toMatch(/3 box$/);
    await app.byText('Low Stock');
  });

  test('is listed with its figures', async () => {
    await app.click(await app.byRole('link', 'Products'));
    await expectTexts(app, '[data-slot=product-row] td', [
      'Tile & Grout "Pro" kit',
      'TGK-01',
      'Product',
      'R 115.00',
      'R 60.00',
      '3',
      'Sales Revenue',
    ]);
    await app.type(await app.byRole('searchbox', 'Search products & services'), 'tgk');
    await expectTexts(app, '[data-slot=product-row] td:first-child', ['Tile & Grout "Pro" kit']);
    await app.click(await app.byRole('tab', 'Service'));
    await app.byText('No products found');
  });

  test('is offered by the invoice line picker and fills the line, also after a rename', async () => {
    await openProductPicker();
    await expectTexts(app, '[data-slot=command-item]', ['Tile & Grout "Pro" kitR 115.00 / box']);
    await app.click(await app.byText('Tile & Grout "Pro" kit'));
    await expectTexts(app, '[data-slot=line-total]', ['R 115.00']);
    expect(await (await app.byRole('textbox', 'Description')).getAttribute('value')).toBe('Tile & Grout "Pro" kit');

    // Renamed in the editor without leaving the page; the picker's cached options must follow.
    await app.click(await app.byRole('link', 'Products & Services'));
    await app.click(await app.byText('TGK-01'));
    await app.click(await app.byRole('link', 'Edit'));
    await expectPath(app, new RegExp(`^/products/${id}/edit$`));
    // The editor is drawn again once the stored product has loaded: only then is the field kept.
    await app.driver.wait(async () => (await app.value(await app.byRole('textbox', 'Name *'))) !== '', kWaitMs);
    await replaceText(await app.byRole('textbox', 'Name *'), 'Tile kit');
    await replaceText(await app.byRole('textbox', 'Selling Price'), '230');
    await app.click(await app.byRole('button', 'Save Changes'));
    await app.byText('Product updated');
    await app.byRole('heading', 'Tile kit');
    await openProductPicker();
    await expectTexts(app, '[data-slot=command-item]', ['Tile kitR 230.00 / box']);
  });
});

test('an edit address without a product offers no save', async () => {
  await app.driver.get(`${origin}/products/no-such-product/edit`);
  await app.waitForInterface();
  await app.byText('Product not found');
  expect(await app.driver.findElements(By.css('[data-slot=product-form]'))).toEqual([]);
  expect(await app.driver.findElements(By.css('button[type=submit]'))).toEqual([]);
});

test('the categories screen lists the 19 seeded categories, expense and income interleaved', async () => {
  await app.click(await app.byRole('link', 'Categories'));
  expect(await app.text(await app.byText('19 categories · System categories are read-only'))).toBeTruthy();
  await app.driver.wait(async () => (await pageTexts(app, '[data-slot=category-row]')).length === 19, kWaitMs);
  const rows = await app.script<string[][]>(
    "return [...document.querySelectorAll('[data-slot=category-row]')].map((row) => [...row.cells].map((cell) => cell.textContent.trim()))",
  );
  expect(rows.slice(0, 6)).toEqual(firstSeededCategoryRows);
  expect(rows.at(-1)).toEqual(lastSeededCategoryRow);
});
