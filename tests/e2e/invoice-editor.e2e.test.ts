// Invoices as a user writes them: a new invoice with three lines and a document discount, the
// number it uses up, and changes to a stored invoice.

import { randomUUID } from 'node:crypto';

import { By, Key } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import {
  byId,
  expectTexts,
  fillLine,
  lineRow,
  pageTexts,
  pickOption,
  replaceText,
  useSession,
  type App,
  expectValue,
} from './harness';

const db = 'sqlite:brellin.db';
const kWaitMs = 10_000;

const session = useSession();
const { execute } = session;
let app: App;

beforeAll(async () => {
  app = session.app;
  expect((await app.invoke('plugin:sql|load', { db })).ok).toBe(true);
  const now = new Date().toISOString();
  await execute(
    "INSERT INTO contacts (id, display_name, email, role, created_at, updated_at) VALUES ('c-thandi', 'Thandi Mokoena', 'thandi@example.co.za', 'client', ?, ?)",
    [now, now],
  );
  await execute(
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-supplier', 'Parts Supplier', 'supplier', ?, ?)",
    [now, now],
  );
  // The only way to an inclusive line is a product that says so.
  await execute(
    "INSERT INTO products (id, name, sku, unit_price, unit, tax_rate, is_tax_inclusive, created_at, updated_at) VALUES ('p-support', 'Support plan', 'SUP-1', 115, 'month', 15, 1, ?, ?)",
    [now, now],
  );
  await execute('UPDATE business_profile SET invoice_prefix = ?, invoice_next_number = 7', ['INV-']);
});

const figureAmounts = (box: string) => pageTexts(app, `[data-slot=${box}] [data-slot=figure-row] > span:last-child`);

async function openNewInvoice(number: string): Promise<void> {
  await app.openFromSidebar('Invoices');
  await app.click(await app.byRole('button', 'New Invoice'));
  await expectValue(app, await byId(app, 'invoice-number'), number);
}

const counter = async () =>
  ((await app.select('SELECT invoice_next_number AS next FROM business_profile')) as { next: number }[])[0].next;

describe('a new invoice', () => {
  test('with the lines A, B and C and a 10 % discount is created under the next number', async () => {
    await openNewInvoice('INV-0007');
    expect(await app.text(await app.bySlot('document-editor-caption'))).toBe('New Invoice');

    // The customer picker offers clients only.
    await app.click(await app.bySlot('contact-picker'));
    await expectTexts(app, '[data-slot=command-item]', ['Thandi Mokoenathandi@example.co.za']);
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await pickOption(app, await app.bySlot('contact-picker'), 'thandi', 'Thandi Mokoena');

    await fillLine(app, 0, { Description: 'A', Qty: '2', 'Unit Price': '100', 'Disc%': '10' });
    await app.click(await app.byRole('button', 'Add Line Item'));
    await pickOption(
      app,
      await (await lineRow(app, 1)).findElement(By.css('[data-slot=product-picker]')),
      'sup',
      'Support plan',
    );
    await app.click(await app.byRole('button', 'Add Line Item'));
    await fillLine(app, 2, { Description: 'C', Qty: '3', 'Unit Price': '50', 'Tax%': '0' });
    await expectTexts(app, '[data-slot=line-total]', ['R 207.00', 'R 115.00', 'R 150.00']);

    // A decimal typed digit by digit survives the step where the field does not yet read as a number.
    const discount = await app.byRole('textbox', 'Discount %');
    await replaceText(discount, '12.5');
    await expectTexts(app, '[data-slot=document-figures] [data-slot=figure-row] > span:first-child', [
      'Subtotal (excl. VAT)',
      'Discount (12.5%)',
      'Taxable Amount',
      'VAT',
      'Total',
    ]);
    await replaceText(discount, '10');
    await expectTexts(app, '[data-slot=document-figures] [data-slot=figure-row] > span:last-child', [
      'R 430.00',
      '−R 43.00',
      'R 387.00',
      'R 37.80',
      'R 424.80',
    ]);
    expect(await figureAmounts('line-items-figures')).toEqual([
      'R 430.00',
      '−R 43.00',
      'R 387.00',
      'R 37.80',
      'R 424.80',
    ]);

    await app.click(await app.byRole('button', 'Create Invoice'));
    await app.byText('Invoice created');
    const path = (await app.driver.wait(async () => {
      const current = await app.script<string>('return location.pathname');
      return /^\/invoices\/[0-9a-f-]{36}$/.test(current) ? current : false;
    }, kWaitMs)) as string;
    const id = path.split('/')[2];

    expect(
      await app.select('SELECT number, status, contact_id, currency, discount_percent FROM invoices WHERE id = ?', [
        id,
      ]),
    ).toEqual([{ number: 'INV-0007', status: 'draft', contact_id: 'c-thandi', currency: 'ZAR', discount_percent: 10 }]);
    expect(
      await app.select(
        'SELECT product_id, item_description, quantity, unit_price, unit, tax_rate, is_tax_inclusive, discount_percent, sort_order FROM line_items WHERE invoice_id = ? ORDER BY sort_order',
        [id],
      ),
    ).toEqual([
      {
        product_id: null,
        item_description: 'A',
        quantity: 2,
        unit_price: 100,
        unit: '',
        tax_rate: 15,
        is_tax_inclusive: 0,
        discount_percent: 10,
        sort_order: 0,
      },
      {
        product_id: 'p-support',
        item_description: 'Support plan',
        quantity: 1,
        unit_price: 115,
        unit: 'month',
        tax_rate: 15,
        is_tax_inclusive: 1,
        discount_percent: 0,
        sort_order: 1,
      },
      {
        product_id: null,
        item_description: 'C',
        quantity: 3,
        unit_price: 50,
        unit: '',
        tax_rate: 0,
        is_tax_inclusive: 0,
        discount_percent: 0,
        sort_order: 2,
      },
    ]);
    expect(await counter()).toBe(8);

    // The counter has moved: the next new invoice proposes the next number. Back saves nothing.
    await openNewInvoice('INV-0008');
    await app.click(await app.byRole('button', 'Back'));
    await app.driver.wait(async () => (await app.script<string>('return location.pathname')) === '/invoices', kWaitMs);
    expect(await counter()).toBe(8);
  });
});

describe('a stored invoice', () => {
  test('is edited: status, a quantity and a removed line, without touching the counter', async () => {
    const id = randomUUID();
    const now = new Date().toISOString();
    await execute(
      "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, currency, exchange_rate, created_at, updated_at) VALUES (?, 'INV-0100', 'draft', '2026-03-05', '2026-04-04', 'c-thandi', 'EUR', 18.5, ?, ?)",
      [id, now, now],
    );
    for (const [position, description] of ['First', 'Second', 'Third'].entries()) {
      await execute(
        'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) VALUES (?, ?, ?, 1, 100, 15, ?, ?)',
        [randomUUID(), id, description, position, now],
      );
    }
    const before = await counter();

    await app.driver.get(`quorvex://localhost/invoices/${id}`);
    await app.waitForInterface();
    await app.click(await app.byRole('button', 'Edit'));
    await expectValue(app, await byId(app, 'invoice-number'), 'INV-0100');
    expect(await app.text(await app.bySlot('document-editor-caption'))).toBe('Edit INV-0100');

    await app.click(await app.byRole('combobox', 'Status'));
    await app.click(await app.byRole('option', 'sent'));
    // Emptied with the keyboard and typed again, the quantity reads as typed, with no 0 in front.
    const quantity = await (await lineRow(app, 0)).findElement(By.css('input[aria-label="Qty"]'));
    await quantity.click();
    await quantity.sendKeys(Key.END, Key.BACK_SPACE);
    await expectTexts(app, '[data-slot=line-total]', ['€ 0.00', '€ 115.00', '€ 115.00']);
    await quantity.sendKeys('5');
    await expectValue(app, quantity, '5');
    await app.click(await (await lineRow(app, 1)).findElement(By.css('button[aria-label="Remove line"]')));
    await app.type(await byId(app, 'invoice-notes'), 'Paid by EFT, thanks');
    await expectTexts(app, '[data-slot=document-figures] [data-slot=figure-row] > span:last-child', [
      '€ 600.00',
      '€ 0.00',
      '€ 600.00',
      '€ 90.00',
      '€ 690.00',
    ]);

    await app.click(await app.byRole('button', 'Save Changes'));
    await app.byText('Invoice updated');
    await app.driver.wait(
      async () => (await app.script<string>('return location.pathname')) === `/invoices/${id}`,
      kWaitMs,
    );
    expect(
      await app.select('SELECT number, status, paid_at, currency, exchange_rate, notes FROM invoices WHERE id = ?', [
        id,
      ]),
    ).toEqual([
      {
        number: 'INV-0100',
        status: 'sent',
        paid_at: null,
        currency: 'EUR',
        exchange_rate: 18.5,
        notes: 'Paid by EFT, thanks',
      },
    ]);
    expect(
      await app.select(
        'SELECT item_description, quantity, sort_order FROM line_items WHERE invoice_id = ? ORDER BY sort_order',
        [id],
      ),
    ).toEqual([
      { item_description: 'First', quantity: 5, sort_order: 0 },
      { item_description: 'Third', quantity: 1, sort_order: 1 },
    ]);
    expect(await counter()).toBe(before);
  });

  test('an edit address without an invoice says so and offers no save', async () => {
    await app.driver.get('quorvex://localhost/invoices/no-such-invoice/edit');
    await app.waitForInterface();
    await app.byText('Invoice not found');
    expect(await app.driver.findElements(By.css('[data-slot=invoice-form]'))).toEqual([]);
    expect(await app.driver.findElements(By.css('button[type=submit]'))).toEqual([]);
  });
});
