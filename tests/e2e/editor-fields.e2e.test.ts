// What a new user meets in the editors on the real program: amounts typed with the decimal comma the
// settings show, saves that fail saying why (no customer, a number already used), and payment terms
// used as stored, with a word beside the due date, or with the conversion, where they give none.

import { By } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import {
  byId,
  expectPath,
  expectTexts,
  fillLine,
  lineRow,
  pickOption,
  replaceText,
  useSession,
  type App,
  expectValue,
} from './harness';

const kWaitMs = 10_000;

const session = useSession();
const { execute } = session;
let app: App;

beforeAll(async () => {
  app = session.app;
  const now = new Date().toISOString();
  await execute(
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-sipho', 'Sipho Plumbing', 'client', ?, ?)",
    [now, now],
  );
  await execute(
    "UPDATE business_profile SET invoice_prefix = 'INV-', invoice_next_number = 1, payment_terms_days = 30",
  );
});

async function openNew(list: string, button: string, numberId: string): Promise<void> {
  await app.openFromSidebar(list);
  await app.click(await app.byRole('button', button));
  await app.driver.wait(async () => ((await app.value(await byId(app, numberId))) ?? '') !== '', kWaitMs);
}

const chooseCustomer = async () => pickOption(app, await app.bySlot('contact-picker'), 'sipho', 'Sipho Plumbing');

// Runs in the page: the toasts on screen, each as its title and second line.
const toastsScript = `return [...document.querySelectorAll('[data-sonner-toast]')].map((toast) => [
  toast.querySelector('[data-title]')?.textContent ?? '',
  toast.querySelector('[data-description]')?.textContent ?? '',
])`;

async function expectToast(title: string, description: string): Promise<void> {
  let last: string[][] = [];
  await app.driver
    .wait(async () => (last = await app.script<string[][]>(toastsScript)).some(([shown]) => shown === title), kWaitMs)
    .catch(() => {});
  expect(last).toContainEqual([title, description]);
}

// Runs in the page: whether the element of the selector stands just under the field with the id,
// across its column.
const underFieldScript = `
  const field = document.getElementById(arguments[0]) ?? document.querySelector(arguments[0]);
  const under = document.querySelector(arguments[1]);
  if (!field || !under) return false;
  const [a, b] = [field.getBoundingClientRect(), under.getBoundingClientRect()];
  return b.top >= a.bottom && b.top - a.bottom < 24 && b.left <= a.right && b.right >= a.left;
`;

const counter = async () =>
  ((await app.select('SELECT invoice_next_number AS next FROM business_profile')) as { next: number }[])[0].next;

describe('with the decimal comma of the settings', () => {
  beforeAll(async () => {
    await app.openFromSidebar('App Settings');
    for (const [select, choice] of [
      ['Thousand Separator', 'Space (1 234.56)'],
      ['Decimal Separator', 'Comma (1.234,56)'],
    ]) {
      await app.click(await app.byRole('combobox', select));
      await app.click(await app.byRole('option', choice));
    }
    await app.click(await app.byRole('button', 'Save Settings'));
    await app.byText('Settings saved');
  });

  test('an invoice takes amounts typed with it or with ".", shows them with it and stores the numbers', async () => {
    await openNew('Invoices', 'New Invoice', 'invoice-number');
    await chooseCustomer();
    await fillLine(app, 0, { Description: 'Geyser valve', Qty: '1.5', 'Unit Price': '395,50', 'Disc%': '2,5' });
    await expectTexts(app, '[data-slot=line-amount]', ['R 593,25']);
    await replaceText(await app.byRole('textbox', 'Discount %'), '7,5');
    // 593,25 less 2,5 % is 578,42; less 7,5 % is 535,04, and 15 % VAT on that.
    await expectTexts(app, '[data-slot=line-items-figures] [data-slot=figure-row] > span:last-child', [
      'R 578,42',
      '−R 43,38',
      'R 535,04',
      'R 80,26',
      'R 615,30',
    ]);
    await app.click(await app.byRole('button', 'Create Invoice'));
    const id = (await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/)).split('/')[2];
    expect(await app.select('SELECT discount_percent FROM invoices WHERE id = ?', [id])).toEqual([
      { discount_percent: 7.5 },
    ]);
    expect(
      await app.select('SELECT quantity, unit_price, discount_percent FROM line_items WHERE invoice_id = ?', [id]),
    ).toEqual([{ quantity: 1.5, unit_price: 395.5, discount_percent: 2.5 }]);

    await app.click(await app.byRole('button', 'Edit'));
    const row = await lineRow(app, 0);
    await expectValue(app, await row.findElement(By.css('input[aria-label="Unit Price"]')), '395,5');
    await expectValue(app, await row.findElement(By.css('input[aria-label=Qty]')), '1,5');
  });

  test('a price grouped as amounts are shown is refused in the quote editor, not read as 1', async () => {
    await openNew('Quotes', 'New Quote', 'quote-number');
    const before = await app.select('SELECT COUNT(*) AS n FROM quotes');
    await fillLine(app, 0, { 'Unit Price': '1 076,40' });
    await app.click(await app.byRole('button', 'Create Quote'));
    await expectTexts(app, '[data-slot=line-item-row] [data-slot=validation-message]', ['Unit Price: Enter a number']);
    expect(await app.select('SELECT COUNT(*) AS n FROM quotes')).toEqual(before);
    await fillLine(app, 0, { 'Unit Price': '1076,40' });
    await expectTexts(app, '[data-slot=line-item-row] [data-slot=validation-message]', []);
    await expectTexts(app, '[data-slot=line-amount]', ['R 1 076,40']);
  });

  test('where "." groups thousands, "1.234" is refused rather than read as one and a bit', async () => {
    await execute("UPDATE app_settings SET thousand_separator = '.'");
    try {
      await app.driver.get('quorvex://localhost/quotes/new');
      await app.waitForInterface();
      await app.driver.wait(async () => ((await app.value(await byId(app, 'quote-number'))) ?? '') !== '', kWaitMs);
      const before = await app.select('SELECT COUNT(*) AS n FROM quotes');
      await fillLine(app, 0, { 'Unit Price': '1.234' });
      await app.click(await app.byRole('button', 'Create Quote'));
      await expectTexts(app, '[data-slot=line-item-row] [data-slot=validation-message]', [
        'Unit Price: Enter a number',
      ]);
      expect(await app.select('SELECT COUNT(*) AS n FROM quotes')).toEqual(before);
      await fillLine(app, 0, { 'Unit Price': '1234,5' });
      await expectTexts(app, '[data-slot=line-item-row] [data-slot=validation-message]', []);
      await expectTexts(app, '[data-slot=line-amount]', ['R 1.234,50']);
    } finally {
      await execute("UPDATE app_settings SET thousand_separator = ' '");
    }
  });

  test('the product editor takes it for its prices and shows the stored ones with it', async () => {
    await app.driver.get('quorvex://localhost/products/new');
    await app.waitForInterface();
    await replaceText(await byId(app, 'product-name'), 'Geyser element');
    await replaceText(await byId(app, 'product-unit_price'), '1076,40');
    await replaceText(await byId(app, 'product-cost'), '395.5');
    await expectTexts(app, '[data-slot=vat-strip] > span', [
      'Excl. VAT: R 1 076,40',
      'VAT (15%): R 161,46',
      'Incl. VAT: R 1 237,86',
      'Margin: 63.3%',
    ]);
    await app.click(await app.byRole('button', 'Create Product'));
    const id = (await expectPath(app, /^\/products\/[0-9a-f-]{36}$/)).split('/')[2];
    expect(await app.select('SELECT unit_price, cost FROM products WHERE id = ?', [id])).toEqual([
      { unit_price: 1076.4, cost: 395.5 },
    ]);
    await app.driver.get(`quorvex://localhost/products/${id}/edit`);
    await app.waitForInterface();
    await expectValue(app, await byId(app, 'product-cost'), '395,5');
  });
});

describe('a save that fails says why', () => {
  test('an invoice without a customer is refused at the Customer field before anything is written', async () => {
    await openNew('Invoices', 'New Invoice', 'invoice-number');
    const before = { invoices: await app.select('SELECT id FROM invoices'), counter: await counter() };
    await fillLine(app, 0, { Description: 'Call-out', 'Unit Price': '450' });
    await app.click(await app.byRole('button', 'Create Invoice'));
    await expectTexts(app, '[data-slot=document-form-header] [data-slot=validation-message]', ['Choose a customer']);
    expect(await app.script('return document.activeElement?.getAttribute("data-slot")')).toBe('contact-picker');
    expect(
      await app.script(
        underFieldScript,
        '[data-slot=contact-picker]',
        '[data-slot=document-form-header] [data-slot=validation-message]',
      ),
    ).toBe(true);
    expect({ invoices: await app.select('SELECT id FROM invoices'), counter: await counter() }).toEqual(before);

    await chooseCustomer();
    await expectTexts(app, '[data-slot=document-form-header] [data-slot=validation-message]', []);
    await app.click(await app.byRole('button', 'Create Invoice'));
    await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/);
  });

  test.each([
    { noun: 'invoice', list: 'Invoices', title: 'Invoice', customer: true },
    { noun: 'quote', list: 'Quotes', title: 'Quote', customer: false },
  ])('a $noun under a number already used keeps its toast, with a line naming the number', async (kind) => {
    const table = `${kind.noun}s`;
    const now = new Date().toISOString();
    const taken = `${kind.title.toUpperCase()}-TAKEN`;
    await execute(
      kind.customer
        ? `INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('taken-1', ?, '2026-03-05', '2026-04-04', 'c-sipho', ?, ?)`
        : `INSERT INTO quotes (id, number, issue_date, expiry_date, created_at, updated_at) VALUES ('taken-1', ?, '2026-03-05', '2026-04-04', ?, ?)`,
      [taken, now, now],
    );
    await openNew(kind.list, `New ${kind.title}`, `${kind.noun}-number`);
    if (kind.customer) await chooseCustomer();
    await replaceText(await byId(app, `${kind.noun}-number`), taken);
    await fillLine(app, 0, { Description: 'Kept as typed' });
    const before = await app.select(`SELECT id FROM ${table} ORDER BY id`);
    await app.click(await app.byRole('button', `Create ${kind.title}`));
    await expectToast(`Failed to save ${kind.noun}`, `The number ${taken} is already used by another ${kind.noun}.`);
    expect(await app.select(`SELECT id FROM ${table} ORDER BY id`)).toEqual(before);
    await expectValue(app, await byId(app, `${kind.noun}-number`), taken);
    await expectPath(app, new RegExp(`^/${table}/new$`));
  });
});

describe('payment terms', () => {
  // The program counts from its own moment; a test running across midnight may see either day.
  const dueAfter = (days: number) =>
    [0, 1].map((tomorrow) => {
      const later = new Date();
      later.setDate(later.getDate() + days + tomorrow);
      return later.toISOString().split('T')[0];
    });

  async function expectDueDate(expected: string[]): Promise<void> {
    let due: string | null = null;
    await app.driver
      .wait(async () => expected.includes((due = await app.value(await byId(app, 'invoice-due-date'))) ?? ''), kWaitMs)
      .catch(() => {});
    expect(expected).toContain(due);
  }

  test('beyond ten years are saved in the profile and give a new invoice its due date', async () => {
    await app.openFromSidebar('Business Profile');
    const terms = await byId(app, 'business-payment_terms_days');
    await app.script('arguments[0].scrollIntoView({ block: "center" })', terms);
    await replaceText(terms, '5000');
    await app.click(await app.byRole('button', 'Save Changes'));
    await app.byText('Business profile saved');
    expect(await app.select('SELECT payment_terms_days FROM business_profile')).toEqual([{ payment_terms_days: 5000 }]);

    await openNew('Invoices', 'New Invoice', 'invoice-number');
    await expectDueDate(dueAfter(5000));
    expect(await app.script('return document.querySelector("[data-slot=due-date-note]") === null')).toBe(true);
  });

  test('that give no date leave the due date 30 days on, and the editor says so beside it', async () => {
    // Stored by another tool: no document date lies three million days on.
    await execute('UPDATE business_profile SET payment_terms_days = 3000000');
    await app.driver.get('quorvex://localhost/invoices/new');
    await app.waitForInterface();
    const note = await app.bySlot('due-date-note');
    expect(await app.text(note)).toBe(
      'Payment terms of 3000000 days give no valid due date, so it is set 30 days after the issue date.',
    );
    await expectDueDate(dueAfter(30));
    expect(await app.script(underFieldScript, 'invoice-due-date', '[data-slot=due-date-note]')).toBe(true);
  });

  test('that give no date leave a converted quote due 30 days on, and the conversion says so', async () => {
    const now = new Date().toISOString();
    await execute(
      "INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ('q-terms', 'QUO-TERMS', 'accepted', '2026-03-05', '2026-04-04', 'c-sipho', ?, ?)",
      [now, now],
    );
    await execute('UPDATE business_profile SET payment_terms_days = 3000000');
    await app.driver.get('quorvex://localhost/quotes/q-terms');
    await app.waitForInterface();
    await app.click(await app.byRole('button', 'Convert to Invoice'));
    const dialog = await app.byRole('alertdialog');
    await app.click(await dialog.findElement(By.xpath(".//button[normalize-space()='Convert to Invoice']")));
    await expectToast(
      'Invoice created from quote',
      'Payment terms of 3000000 days give no valid due date, so it is set 30 days after the issue date.',
    );
    const id = (await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/)).split('/')[2];
    const [{ due_date }] = (await app.select('SELECT due_date FROM invoices WHERE id = ?', [id])) as {
      due_date: string;
    }[];
    expect(dueAfter(30)).toContain(due_date);
  });
});
