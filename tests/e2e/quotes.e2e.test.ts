// Quotes as a user writes them: a product made in the catalogue and picked in a quote's line, a quote
// of two lines with a document discount, and its conversion into an invoice after the question.

import { By } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import {
  byId,
  expectPath,
  expectTexts,
  fillLine,
  lineRow,
  pageTexts,
  pickOption,
  replaceText,
  useSession,
  type App,
} from './harness';

const session = useSession();
let app: App;

beforeAll(async () => {
  app = session.app;
  const now = new Date().toISOString();
  for (const query of [
    // The sidebar shows the catalogue only with the advanced features on.
    'UPDATE app_settings SET show_advanced_features = 1',
    "UPDATE business_profile SET invoice_prefix = 'INV-', invoice_next_number = 7",
    `INSERT INTO contacts (id, display_name, email, role, created_at, updated_at) VALUES ('c-thandi', 'Thandi Mokoena', 'thandi@example.co.za', 'client', '${now}', '${now}')`,
  ]) {
    await session.execute(query);
  }
  await app.driver.get('quorvex://localhost/');
  await app.waitForInterface();
});

const figureAmounts = () => pageTexts(app, '[data-slot=document-figures] [data-slot=figure-row] > span:last-child');
const topBarButtons = () => pageTexts(app, '[data-slot=quote-detail] > div:first-child button');

describe('a quote', () => {
  let productId = '';
  let quoteId = '';
  let quoteFigures: string[] = [];

  test('uses a product made in the catalogue', async () => {
    await app.click(await app.byRole('link', 'Products & Services'));
    await app.click(await app.byRole('button', 'New Product'));
    await app.type(await app.byRole('textbox', 'Name *'), 'Tile & Grout "Pro" kit');
    await app.type(await app.byRole('textbox', 'Unit'), 'box');
    await replaceText(await app.byRole('textbox', 'Selling Price'), '100');
    await app.click(await app.byRole('button', 'Create Product'));
    await app.byText('Product created');
    productId = (await expectPath(app, /^\/products\/[0-9a-f-]{36}$/)).split('/')[2];
  });

  test('is written with two lines and a document discount under the next quote number', async () => {
    await app.click(await app.byRole('link', 'Quotes'));
    await app.byText('No quotes found');
    await app.click(await app.byRole('button', 'New Quote'));
    await app.driver.wait(async () => (await app.value(await byId(app, 'quote-number'))) === 'QUO-0001', 10_000);
    expect(await app.text(await app.bySlot('document-editor-caption'))).toBe('New Quote');

    await pickOption(app, await app.bySlot('contact-picker'), 'thandi', 'Thandi Mokoena');
    await pickOption(
      app,
      await (await lineRow(app, 0)).findElement(By.css('[data-slot=product-picker]')),
      'grout',
      'Tile & Grout "Pro" kit',
    );
    await fillLine(app, 0, { Qty: '2' });
    await app.click(await app.byRole('button', 'Add Line Item'));
    await fillLine(app, 1, { Description: 'Installation', Qty: '3', 'Unit Price': '50', 'Tax%': '0' });
    await replaceText(await app.byRole('textbox', 'Discount %'), '10');
    await expectTexts(app, '[data-slot=line-total]', ['R 230.00', 'R 150.00']);
    await expectTexts(app, '[data-slot=document-figures] [data-slot=figure-row] > span:last-child', [
      'R 350.00',
      '−R 35.00',
      'R 315.00',
      'R 27.00',
      'R 342.00',
    ]);

    await app.click(await app.byRole('button', 'Create Quote'));
    await app.byText('Quote created');
    quoteId = (await expectPath(app, /^\/quotes\/[0-9a-f-]{36}$/)).split('/')[2];
    await app.byText('Quote #');
    quoteFigures = await figureAmounts();
    expect(quoteFigures).toEqual(['R 350.00', '−R 35.00', 'R 315.00', 'R 27.00', 'R 342.00']);
    expect(await topBarButtons()).toEqual(['Quotes', 'Convert to Invoice', 'Preview', 'Edit']);
    expect(
      await app.select(
        'SELECT product_id, item_description, quantity, unit_price, unit, tax_rate, sort_order FROM line_items WHERE quote_id = ? ORDER BY sort_order',
        [quoteId],
      ),
    ).toEqual([
      {
        product_id: productId,
        item_description: 'Tile & Grout "Pro" kit',
        quantity: 2,
        unit_price: 100,
        unit: 'box',
        tax_rate: 15,
        sort_order: 0,
      },
      {
        product_id: null,
        item_description: 'Installation',
        quantity: 3,
        unit_price: 50,
        unit: '',
        tax_rate: 0,
        sort_order: 1,
      },
    ]);
    expect(await app.select('SELECT quote_next_number AS next FROM business_profile')).toEqual([{ next: 2 }]);
  });

  test('is converted after the question into an invoice with the same totals', async () => {
    await app.click(await app.byRole('button', 'Convert to Invoice'));
    const dialog = await app.byRole('alertdialog');
    expect(await app.text(await dialog.findElement(By.css('h2')))).toBe('Convert this quote to an invoice?');
    await app.click(await dialog.findElement(By.xpath(".//button[normalize-space()='Convert to Invoice']")));
    await app.byText('Invoice created from quote');
    const invoiceId = (await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/)).split('/')[2];

    await app.byText('Invoice #');
    await expectTexts(app, '[data-slot=info-field][data-label="Invoice #"] [data-slot=info-field-value]', ['INV-0007']);
    expect(await figureAmounts()).toEqual(quoteFigures);
    expect(
      await app.select(
        'SELECT status, contact_id, discount_percent, converted_from_quote_id FROM invoices WHERE id = ?',
        [invoiceId],
      ),
    ).toEqual([{ status: 'draft', contact_id: 'c-thandi', discount_percent: 10, converted_from_quote_id: quoteId }]);
    expect(await app.select('SELECT invoice_next_number AS next FROM business_profile')).toEqual([{ next: 8 }]);
  });

  test('then reads "Invoiced" and offers no conversion, in the list and on its screen', async () => {
    await app.click(await app.byRole('link', 'Quotes'));
    // The list's total is the quote's own, after the document discount.
    await expectTexts(app, '[data-slot=quote-row] td:not(:nth-child(3)):not(:nth-child(4))', [
      'QUO-0001',
      'Thandi Mokoena',
      'Invoiced',
      'R 342.00',
    ]);
    await app.click(await app.byText('QUO-0001'));
    await expectPath(app, new RegExp(`^/quotes/${quoteId}$`));
    await expectTexts(app, '[data-slot=quote-detail] [data-slot=badge]', ['Invoiced']);
    expect(await topBarButtons()).toEqual(['Quotes', 'Preview', 'Edit']);
    expect(await app.select('SELECT status, converted_to_invoice_id IS NOT NULL AS linked FROM quotes')).toEqual([
      { status: 'invoiced', linked: 1 },
    ]);
  });
});
