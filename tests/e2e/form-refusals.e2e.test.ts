// Forms that refuse a submit say why on the real program, whose web view draws no validation
// bubble: the refused field's own message stands as text beside it, the focus moves there, nothing
// is saved, and the message goes once the value is valid. Each form, and each kind of refusal, at
// least once.

import { By, type WebElement } from 'selenium-webdriver';
import { beforeAll, expect, test } from 'vitest';

import { expectTexts, replaceText, useSession, type App } from './harness';

const session = useSession();
let app: App;
beforeAll(() => void (app = session.app));

interface Refusal {
  kind: string;
  form: string;
  path: string;
  /** The refused field. */
  field: string;
  typed: string;
  valid: string;
  submit: string;
  /** Rows a refused submit leaves as they were. */
  unchanged: string;
  /** Prefix of the message where the field's cell has no room for it. */
  named?: string;
  /** Other fields the form requires, by selector, filled first so that only the refused one is. */
  filled?: Record<string, string>;
}

const refusals: Refusal[] = [
  {
    kind: 'a malformed e-mail',
    form: 'the contact editor',
    path: '/customers/new',
    field: '#contact-email',
    typed: 'ap.nkosi.co.za',
    valid: 'ap@nkosi.co.za',
    submit: 'Create Contact',
    unchanged: 'SELECT COUNT(*) AS n FROM contacts',
  },
  {
    kind: 'an empty required field',
    form: 'the product editor',
    path: '/products/new',
    field: '#product-name',
    typed: '',
    valid: 'Site visit',
    submit: 'Create Product',
    unchanged: 'SELECT COUNT(*) AS n FROM products',
  },
  {
    kind: 'a number below its minimum',
    form: 'a line of the invoice editor',
    path: '/invoices/new',
    field: '[data-slot=line-item-row] input[aria-label=Qty]',
    typed: '-1',
    valid: '2',
    submit: 'Create Invoice',
    unchanged: 'SELECT COUNT(*) AS n FROM invoices',
    named: 'Qty: ',
  },
  {
    kind: 'text in a number field',
    form: 'a line of the quote editor',
    path: '/quotes/new',
    // The line's field hands its value on at every keystroke: the text must stay as typed.
    field: '[data-slot=line-item-row] input[aria-label="Unit Price"]',
    typed: 'abc',
    valid: '20',
    submit: 'Create Quote',
    unchanged: 'SELECT COUNT(*) AS n FROM quotes',
    named: 'Unit Price: ',
  },
  // A quantity, price or line amount beyond what the lists, the dashboard and the PDF can print.
  {
    kind: 'a quantity beyond the largest amount',
    form: 'a line of the invoice editor',
    path: '/invoices/new',
    field: '[data-slot=line-item-row] input[aria-label=Qty]',
    typed: '1e308',
    valid: '3',
    submit: 'Create Invoice',
    unchanged: 'SELECT COUNT(*) AS n FROM invoices',
    named: 'Qty: ',
  },
  {
    kind: 'a line amount beyond the largest amount',
    form: 'a line of the quote editor',
    path: '/quotes/new',
    field: '[data-slot=line-item-row] input[aria-label=Qty]',
    filled: { '[data-slot=line-item-row] input[aria-label="Unit Price"]': '100000' },
    typed: '1000000',
    valid: '3',
    submit: 'Create Quote',
    unchanged: 'SELECT COUNT(*) AS n FROM quotes',
    named: 'Qty, Unit Price: ',
  },
  {
    kind: 'a price beyond the largest amount',
    form: 'the product editor',
    path: '/products/new',
    field: '#product-unit_price',
    filled: { '#product-name': 'Site visit' },
    typed: '1e308',
    valid: '250',
    submit: 'Create Product',
    unchanged: 'SELECT COUNT(*) AS n FROM products',
  },
  {
    kind: 'a malformed e-mail',
    form: 'the supplier editor',
    path: '/suppliers/new',
    field: '#contact-email',
    typed: 'orders at mesh.co.za',
    valid: 'orders@mesh.co.za',
    submit: 'Create Contact',
    unchanged: 'SELECT COUNT(*) AS n FROM contacts',
  },
  {
    kind: 'a value off its step',
    form: 'the contact editor',
    path: '/customers/new',
    field: '#contact-payment_terms_days',
    typed: '2.5',
    valid: '30',
    submit: 'Create Contact',
    unchanged: 'SELECT COUNT(*) AS n FROM contacts',
  },
  {
    kind: 'a number below its minimum',
    form: 'the product editor',
    path: '/products/new',
    field: '#product-unit_price',
    filled: { '#product-name': 'Site visit' },
    typed: '-1',
    valid: '250',
    submit: 'Create Product',
    unchanged: 'SELECT COUNT(*) AS n FROM products',
  },
  {
    kind: 'a value off its step',
    form: 'the quote editor',
    path: '/quotes/new',
    field: 'input[aria-label="Discount %"]',
    typed: '0.3',
    valid: '0.5',
    submit: 'Create Quote',
    unchanged: 'SELECT COUNT(*) AS n FROM quotes',
  },
  {
    kind: 'text in a number field',
    form: 'the business profile',
    path: '/settings/business-profile',
    field: '#business-default_tax_rate',
    typed: 'abc',
    valid: '15',
    submit: 'Save Changes',
    unchanged: 'SELECT updated_at, default_tax_rate FROM business_profile',
  },
  {
    kind: 'a fraction of a day',
    form: 'the app settings',
    path: '/settings/app',
    field: '#app-overdue_days_threshold',
    typed: '2.5',
    valid: '3',
    submit: 'Save Settings',
    unchanged: 'SELECT updated_at, overdue_days_threshold FROM app_settings',
  },
];

// Runs in the page: the messages on screen, the field's own message, whether the field has the
// focus, and whether each message stands just under the field's line, across its column.
const refusalScript = `
  const field = document.querySelector(arguments[0]);
  const lines = [...document.querySelectorAll('[data-slot=validation-message]')];
  const fieldRect = field.getBoundingClientRect();
  return {
    messages: lines.map((line) => line.textContent),
    own: field.validationMessage,
    focused: document.activeElement === field,
    beside: lines.map((line) => {
      const rect = line.getBoundingClientRect();
      return rect.top >= fieldRect.bottom && rect.top - fieldRect.bottom < 24 && rect.left <= fieldRect.right && rect.right >= fieldRect.left;
    }),
  };
`;

test.each(refusals)(
  '$kind in $form',
  async ({ path, field, typed, valid, submit, unchanged, named = '', filled = {} }) => {
    await app.driver.get(`quorvex://localhost${path}`);
    await app.waitForInterface();
    await app.driver.wait(
      async () => (await app.byRole('button', submit)).isEnabled(),
      10_000,
      `${submit} to be enabled`,
    );
    const input = (await app.driver.wait(
      async () => (await app.driver.findElements(By.css(field)))[0] ?? false,
      10_000,
    )) as WebElement;
    const before = await app.select(unchanged);

    for (const [other, text] of Object.entries(filled))
      await replaceText(await app.driver.findElement(By.css(other)), text);
    await replaceText(input, typed);
    await app.click(await app.byRole('button', submit));
    let shown = await app.script<{ messages: string[]; own: string; focused: boolean; beside: boolean[] }>(
      refusalScript,
      field,
    );
    await app.driver
      .wait(async () => (shown = await app.script(refusalScript, field)).messages.length > 0, 10_000)
      .catch(() => {});
    expect(shown.own).not.toBe('');
    expect(shown).toEqual({ messages: [`${named}${shown.own}`], own: shown.own, focused: true, beside: [true] });
    expect(await app.select(unchanged)).toEqual(before);

    await replaceText(input, valid);
    await expectTexts(app, '[data-slot=validation-message]', []);
  },
);
