// Customers as a user keeps them: created in the editor, found in the list, the detail and the
// invoice editor's picker, edited with the stored display name kept, saved with half an emoji in a
// name; a long list paged and searched.

import { By } from 'selenium-webdriver';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import { App, expectTexts, replaceText, useDisplay } from './harness';

const db = 'sqlite:brellin.db';
const kWaitMs = 10_000;

const display = useDisplay();

async function startApp(): Promise<App> {
  const app = await App.start(display);
  await app.waitForInterface();
  return app;
}

async function fill(app: App, label: string, text: string): Promise<void> {
  await app.type(await app.byRole('textbox', label), text);
}

describe('a customer made in the editor', () => {
  let app: App;

  beforeAll(async () => {
    app = await startApp();
  });

  afterAll(async () => {
    await app?.stop();
  });

  test('is saved, shown on its detail screen and listed', async () => {
    await app.click(await app.byRole('link', 'Customers'));
    await app.byText('No customers found');
    await app.click(await app.byRole('button', 'New Customer'));
    await app.byRole('heading', 'New Customer');

    await fill(app, 'Company Name', 'Nkosi & "Sons"');
    await fill(app, 'Last Name', 'Nkosi');
    await fill(app, 'Email', 'ap@nkosi.co.za');
    await fill(app, 'City', 'Durban');
    expect(await (await app.byRole('textbox', 'Display Name')).getAttribute('value')).toBe('Nkosi & "Sons"');
    await app.click(await app.byRole('button', 'Create Contact'));

    await app.byText('Contact created');
    await app.byRole('heading', 'Nkosi & "Sons"');
    const path = await app.script<string>('return location.pathname');
    expect(path).toMatch(/^\/customers\/[0-9a-f-]{36}$/);
    expect(
      await app.select('SELECT id, display_name, role, email, city, country, payment_terms_days FROM contacts'),
    ).toEqual([
      {
        id: path.split('/')[2],
        display_name: 'Nkosi & "Sons"',
        role: 'client',
        email: 'ap@nkosi.co.za',
        city: 'Durban',
        country: 'South Africa',
        payment_terms_days: 30,
      },
    ]);

    await app.click(await app.byRole('link', 'Customers'));
    await expectTexts(app, '[data-slot=contact-row] td', [
      'Nkosi & "Sons"',
      'Nkosi & "Sons"',
      'ap@nkosi.co.za',
      '',
      'Client',
    ]);
  });

  test('is offered by the invoice editor picker, also after a rename', async () => {
    const pickerEntries = async (expected: string[]) => {
      await app.click(await app.bySlot('contact-picker'));
      await expectTexts(app, '[data-slot=command-item]', expected);
      await app.type(await app.bySlot('command-input'), 'nkosi.co');
      await expectTexts(app, '[data-slot=command-item]', expected);
      await app.driver.actions().sendKeys('\uE00C').perform(); // Escape closes the popover
    };

    await app.openFromSidebar('Invoices');
    await app.click(await app.byRole('button', 'New Invoice'));
    await pickerEntries(['Nkosi & "Sons"' + 'ap@nkosi.co.za']);

    // Rename it in the contact editor; the picker's cached options must not keep the old name.
    await app.click(await app.byRole('link', 'Customers'));
    await app.click(await app.byText('ap@nkosi.co.za'));
    await app.click(await app.byRole('link', 'Edit'));
    // The editor is drawn again once the stored contact has loaded: only then is the field kept.
    await app.driver.wait(async () => (await app.value(await app.byRole('textbox', 'Company Name'))) !== '', kWaitMs);
    const company = await app.byRole('textbox', 'Company Name');
    await company.clear();
    await app.type(company, 'Nkosi Ltd');
    await app.click(await app.byRole('button', 'Save Changes'));
    await app.byText('Contact updated');
    await app.byRole('heading', 'Nkosi Ltd');

    await app.openFromSidebar('Invoices');
    await app.click(await app.byRole('button', 'New Invoice'));
    await pickerEntries(['Nkosi Ltd' + 'ap@nkosi.co.za']);
  });

  test('keeps its stored display name in the editor until the user changes a name', async () => {
    const stored = await app.invoke('plugin:sql|execute', {
      db,
      query:
        "INSERT INTO contacts (id, display_name, first_name, last_name, created_at, updated_at) VALUES ('c-pieter', 'Pieter', 'Pieter', 'van Wyk', 'now', 'now')",
      values: [],
    });
    expect(stored.ok).toBe(true);
    await app.driver.get('quorvex://localhost/customers/c-pieter/edit');
    await app.waitForInterface();
    await app.driver.wait(
      async () => (await app.value(await app.byRole('textbox', 'Last Name'))) === 'van Wyk',
      kWaitMs,
    );
    expect(await app.value(await app.byRole('textbox', 'Display Name'))).toBe('Pieter');

    await replaceText(await app.byRole('textbox', 'Last Name'), 'van der Merwe');
    expect(await app.value(await app.byRole('textbox', 'Display Name'))).toBe('Pieter van der Merwe');
    await app.click(await app.byRole('button', 'Save Changes'));
    await app.byText('Contact updated');
    expect(await app.select("SELECT display_name FROM contacts WHERE id = 'c-pieter'")).toEqual([
      { display_name: 'Pieter van der Merwe' },
    ]);
  });

  test('an edit address without a row offers no save', async () => {
    await app.driver.get('quorvex://localhost/customers/no-such-contact/edit');
    await app.waitForInterface();
    await app.byText('Contact not found');
    expect(await app.driver.findElements(By.css('[data-slot=contact-form]'))).toEqual([]);
  });

  test('with half an emoji pasted into its name is saved, the half shown as U+FFFD', async () => {
    await app.driver.get('quorvex://localhost/customers/new');
    await app.waitForInterface();
    const company = await app.byRole('textbox', 'Company Name');
    await app.type(company, 'Zulu ');
    // Pasted as the editing commands insert text: the driver's own keys would not carry a lone
    // surrogate, the first half of 😀 cut from its pair.
    await app.script('arguments[0].focus(); document.execCommand("insertText", false, "\\ud83d")', company);
    expect(await app.script('return arguments[0].value === "Zulu " + String.fromCharCode(0xd83d)', company)).toBe(true);
    await app.click(await app.byRole('button', 'Create Contact'));

    await app.byText('Contact created');
    await app.byRole('heading', 'Zulu \ufffd');
    const id = (await app.script<string>('return location.pathname')).split('/')[2];
    expect(await app.select('SELECT display_name, company_name FROM contacts WHERE id = ?', [id])).toEqual([
      { display_name: 'Zulu \ufffd', company_name: 'Zulu \ufffd' },
    ]);
  });
});

describe('a long customer list', () => {
  let app: App;

  beforeAll(async () => {
    app = await startApp();
    expect((await app.invoke('plugin:sql|load', { db })).ok).toBe(true);
    const names = Array.from({ length: 60 }, (_, index) => `Contact ${String(index + 1).padStart(2, '0')}`);
    const seeded = await app.invoke('plugin:sql|execute', {
      db,
      query: `INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES ${names.map(() => "(?, ?, 'now', 'now')").join(', ')}`,
      values: names.flatMap((name) => [`seed-${name}`, name]),
    });
    expect(seeded).toEqual({ ok: true, value: [60, 60] });
  });

  afterAll(async () => {
    await app?.stop();
  });

  const names = (from: number, to: number) =>
    Array.from({ length: to - from + 1 }, (_, index) => `Contact ${String(from + index).padStart(2, '0')}`);
  const rowNames = '[data-slot=contact-row] td:first-child';
  const pageButtons = '[data-slot=pagination-bar] button[data-variant]:not([aria-label])';

  test('shows 25 a page, moves between pages, and a search starts again at page 1', async () => {
    await app.click(await app.byRole('link', 'Customers'));
    await expectTexts(app, rowNames, names(1, 25));
    expect(await app.text(await app.byText('60 results'))).toBe('60 results');
    await expectTexts(app, pageButtons, ['1', '2', '3']);
    expect(await (await app.byRole('button', 'Previous page')).isEnabled()).toBe(false);

    await app.click(await app.byRole('button', 'Next page'));
    await expectTexts(app, rowNames, names(26, 50));
    await app.click(await app.byRole('button', '3'));
    await expectTexts(app, rowNames, names(51, 60));
    expect(await (await app.byRole('button', 'Next page')).isEnabled()).toBe(false);

    await app.type(await app.byRole('searchbox', 'Search customers'), 'contact 1');
    await expectTexts(app, rowNames, names(10, 19));
    expect(await app.driver.findElements(By.css('[data-slot=pagination-bar]'))).toEqual([]);
  });
});
