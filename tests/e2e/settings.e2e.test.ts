// The settings screens on the real program: the business profile saved and used at once by the next
// invoice, quote and product, the reset dialog that wants "RESET" typed exactly and then empties the
// book, that cannot be left while the reset of a large book runs and that ends it visibly on another
// screen, and the theme still following saved settings after the reset.

import { By, Key, Origin } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import { byId as elementById, holdWriteLock, replaceText as replaceFieldText, useSession, type App } from './harness';

const kWaitMs = 10_000;

const session = useSession();
const { execute } = session;
let app: App;
beforeAll(() => void (app = session.app));

const byId = (id: string) => elementById(app, id);
const valueOf = (id: string) => app.script<string>('return document.getElementById(arguments[0]).value', id);
const isDark = () => app.script<boolean>('return document.documentElement.classList.contains("dark")');

/** Replaces a field's text after scrolling it to the middle, clear of the sticky header. */
async function replaceText(id: string, text: string): Promise<void> {
  const field = await byId(id);
  await app.script('arguments[0].scrollIntoView({ block: "center" })', field);
  await replaceFieldText(field, text);
}

/** Clicks a button after scrolling it to the middle, clear of the toasts in the bottom corner. */
async function pressButton(name: string): Promise<void> {
  const button = await app.byRole('button', name);
  await app.script('arguments[0].scrollIntoView({ block: "center" })', button);
  await app.click(button);
}

async function openFromSidebar(label: string, firstField: string): Promise<void> {
  await app.click(await app.byRole('link', label));
  await byId(firstField);
}

const tableCounts = async () =>
  (
    await app.select(
      'SELECT (SELECT COUNT(*) FROM contacts) AS contacts, (SELECT COUNT(*) FROM invoices) AS invoices, (SELECT COUNT(*) FROM quotes) AS quotes, ' +
        '(SELECT COUNT(*) FROM line_items) AS lines, (SELECT COUNT(*) FROM payments) AS payments, (SELECT COUNT(*) FROM categories) AS categories',
    )
  )[0];

describe('business profile', () => {
  test('saves the form, and invoices, quotes and products begun next take its prefixes and tax rate', async () => {
    // The catalogue's sidebar entry; the settings are read as the page starts.
    await execute('UPDATE app_settings SET show_advanced_features = 1');
    await app.driver.get('quorvex://localhost/');
    await app.waitForInterface();
    const lineTaxRate = () =>
      app.script<string>(
        'return document.querySelector("[data-slot=line-item-row] input[aria-label=\'Tax%\']")?.value ?? ""',
      );
    const expectProposal = async (button: string, numberId: string, number: string, rate: string) => {
      await app.click(await app.byRole('button', button));
      await app.driver.wait(
        async () => (await valueOf(numberId).catch(() => '')) === number && (await lineTaxRate()) === rate,
        kWaitMs,
        `${button} to propose ${number} at ${rate} %`,
      );
    };
    const expectProductRate = async (rate: string) => {
      await app.openFromSidebar('Products & Services');
      await app.click(await app.byRole('button', 'New Product'));
      await app.driver.wait(
        async () => (await valueOf('product-tax_rate').catch(() => '')) === rate,
        kWaitMs,
        `a new product at ${rate} %`,
      );
    };
    // Read just before the save, so only the save can make them stale.
    await app.openFromSidebar('Invoices');
    await expectProposal('New Invoice', 'invoice-number', 'INV-0001', '15');
    await app.openFromSidebar('Quotes');
    await expectProposal('New Quote', 'quote-number', 'QUO-0001', '15');
    await expectProductRate('15');

    await openFromSidebar('Business Profile', 'business-name');
    await replaceText('business-name', 'Karoo Kitchens');
    await replaceText('business-invoice_prefix', 'BILL-');
    await replaceText('business-quote_prefix', 'Q-');
    await replaceText('business-default_tax_rate', '14');
    await app.click(await app.byRole('button', 'Save Changes'));
    await app.byText('Business profile saved');
    expect(await valueOf('business-name')).toBe('Karoo Kitchens');
    expect(
      await app.select(
        'SELECT name, invoice_prefix, quote_prefix, default_tax_rate, invoice_next_number FROM business_profile',
      ),
    ).toEqual([
      {
        name: 'Karoo Kitchens',
        invoice_prefix: 'BILL-',
        quote_prefix: 'Q-',
        default_tax_rate: 14,
        invoice_next_number: 1,
      },
    ]);

    await app.openFromSidebar('Invoices');
    await expectProposal('New Invoice', 'invoice-number', 'BILL-0001', '14');
    await app.openFromSidebar('Quotes');
    await expectProposal('New Quote', 'quote-number', 'Q-0001', '14');
    await expectProductRate('14');
  });

  test.each([
    { what: 'an e-mail address that is not one', id: 'business-email', text: 'abc', column: 'email' },
    // Terms that count no due date a document could carry.
    {
      what: 'payment terms beyond ten years',
      id: 'business-payment_terms_days',
      text: '100000000',
      column: 'payment_terms_days',
    },
    { what: 'negative payment terms', id: 'business-payment_terms_days', text: '-1', column: 'payment_terms_days' },
    {
      what: 'payment terms in part days',
      id: 'business-payment_terms_days',
      text: '2.5',
      column: 'payment_terms_days',
    },
  ])('$what keeps the form from being submitted', async ({ id, text, column }) => {
    // From another screen, so the form starts from the stored row.
    await app.openFromSidebar('Invoices');
    await openFromSidebar('Business Profile', id);
    const before = await app.select(`SELECT ${column} FROM business_profile`);
    await replaceText(id, text);
    await app.click(await app.byRole('button', 'Save Changes'));
    expect(await app.script('return document.getElementById(arguments[0]).matches(":invalid")', id)).toBe(true);
    expect(await app.select(`SELECT ${column} FROM business_profile`)).toEqual(before);
  });
});

describe('the data reset', () => {
  const confirmButton = () => app.byRole('button', 'Yes, delete everything');
  const confirmEnabled = async () => (await confirmButton()).isEnabled();

  test('wants "RESET" exactly, then empties the book and opens the dashboard', async () => {
    const now = new Date().toISOString();
    await execute(
      "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-1', 'Thandi Mokoena', 'client', ?, ?), ('s-1', 'Parts Supplier', 'supplier', ?, ?)",
      [now, now, now, now],
    );
    await execute(
      "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('i-1', 'BILL-0001', '2026-03-05', '2026-04-04', 'c-1', ?, ?)",
      [now, now],
    );
    await execute(
      "INSERT INTO line_items (id, invoice_id, item_description, created_at) VALUES ('l-1', 'i-1', 'Work', ?)",
      [now],
    );
    await execute(
      "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES ('p-1', 'i-1', 10, '2026-03-06', ?)",
      [now],
    );
    await execute(
      "INSERT INTO quotes (id, number, issue_date, expiry_date, created_at, updated_at) VALUES ('q-1', 'QUO-0001', '2026-03-05', '2026-04-04', ?, ?)",
      [now, now],
    );
    await execute('UPDATE business_profile SET invoice_next_number = 5, quote_next_number = 3');
    // Stored behind the interface's back: the reset clears the cache, so the settings are read again.
    await execute("UPDATE app_settings SET color_scheme = 'dark'");

    await openFromSidebar('App Settings', 'app-date_format');
    await pressButton('Reset Data');
    await app.byText('Reset all application data?');
    expect(await app.script('return document.activeElement.textContent')).toBe('Cancel');
    const input = await app.driver.findElement(By.css('[data-slot=alert-dialog-content] input'));
    for (const typed of ['reset', 'RESE', 'RESET ', ' RESET']) {
      await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
      await input.sendKeys(typed);
      expect(await confirmEnabled(), typed).toBe(false);
    }
    await input.sendKeys(Key.chord(Key.CONTROL, 'a'), Key.BACK_SPACE);
    await input.sendKeys('RESET');
    expect(await confirmEnabled()).toBe(true);

    await app.click(await app.byRole('button', 'Cancel'));
    await pressButton('Reset Data');
    const reopened = await app.driver.findElement(By.css('[data-slot=alert-dialog-content] input'));
    expect(await reopened.getAttribute('value')).toBe('');
    expect(await confirmEnabled()).toBe(false);

    await reopened.sendKeys('RESET');
    await app.click(await confirmButton());
    await app.byText('All data has been cleared');
    await app.byText('No invoices yet');
    expect(await app.script('return location.pathname')).toBe('/');
    expect(await tableCounts()).toEqual({ contacts: 0, invoices: 0, quotes: 0, lines: 0, payments: 0, categories: 19 });
    expect(
      await app.select('SELECT name, invoice_prefix, invoice_next_number, quote_next_number FROM business_profile'),
    ).toEqual([{ name: 'Karoo Kitchens', invoice_prefix: 'BILL-', invoice_next_number: 1, quote_next_number: 1 }]);
  });

  // The reset waits for a write lock held elsewhere: meanwhile the user tries the ways out of the
  // dialog, then goes back with the mouse's back button to the screen opened before the settings.
  // The dashboard stays mounted, as the move to "/" changes nothing there: it must read afresh.
  const invoices = 30_000;
  const outstanding = () =>
    app.script<string>('return document.querySelector("[data-slot=dashboard-kpi-value]").textContent');
  const recentRows = () =>
    app.script<number>('return document.querySelectorAll("[data-slot=recent-invoice-row]").length');
  const figuresLoaded = () =>
    app.script<boolean>('return document.querySelector("[data-slot=dashboard-figures]")?.dataset.state === "loaded"');
  const kept = () =>
    app.script<boolean>('return document.querySelector("[data-slot=dashboard]")?.dataset.kept === "yes"');
  test.each([
    {
      screen: 'Invoices',
      open: () => app.openFromSidebar('Invoices'),
      shown: () => app.byText(`${invoices} results`),
      afterwards: async () => {
        await app.byText('No invoices yet');
        await app.openFromSidebar('Invoices');
        await app.byText('No invoices found');
        expect(await app.script('return document.body.innerText.includes("results")')).toBe(false);
      },
    },
    {
      screen: 'Dashboard',
      // Loaded afresh: the figures it read after the reset before are not stale yet.
      open: async () => {
        await app.driver.get('quorvex://localhost/');
        await app.waitForInterface();
      },
      shown: async () => {
        await app.driver.wait(async () => (await recentRows()) === 8, kWaitMs, 'the recent invoices');
        // The figures load on their own, after the recent invoices or before them.
        await app.driver.wait(figuresLoaded, kWaitMs, 'the figures');
        expect(await outstanding()).not.toBe('R 0.00');
        await app.script('document.querySelector("[data-slot=dashboard]").dataset.kept = "yes"');
      },
      afterwards: async () => {
        await app.byText('No invoices yet');
        await app.driver.wait(async () => (await outstanding()) === 'R 0.00', kWaitMs, 'Outstanding to read R 0.00');
        expect({ rows: await recentRows(), kept: await kept() }).toEqual({ rows: 0, kept: true });
      },
    },
  ])(
    'while a large book is reset the dialog stays; its end is shown on $screen, where the user went',
    async ({ open, shown, afterwards }) => {
      const numbers = (count: number) =>
        `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count}) `;
      await execute(
        [
          "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-big', 'Kloof Deli', 'client', 'then', 'then')",
          `${numbers(invoices)}INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) ` +
            "SELECT 'i-' || i, 'BIG-' || i, '2026-01-01', '2026-02-01', 'c-big', 'then', 'then' FROM n",
          `${numbers(invoices * 3)}INSERT INTO line_items (id, invoice_id, item_description, unit_price, created_at) ` +
            "SELECT 'l-' || i, 'i-' || ((i - 1) / 3 + 1), 'Work', 10, 'then' FROM n",
        ].join(';\n'),
      );
      await open();
      await shown();
      await openFromSidebar('App Settings', 'app-date_format');
      await pressButton('Reset Data');
      await (await app.driver.findElement(By.css('[data-slot=alert-dialog-content] input'))).sendKeys('RESET');

      const release = await holdWriteLock(app.home.configHome);
      try {
        await app.click(await confirmButton());
        await app.driver.wait(async () => !(await confirmEnabled()), kWaitMs, 'the reset to start');
        // "Cancel" is disabled, so it cannot be clicked.
        expect(await (await app.byRole('button', 'Cancel')).isEnabled()).toBe(false);
        await app.driver.switchTo().activeElement().sendKeys(Key.ESCAPE);
        await app.driver.actions().move({ x: 5, y: 5, origin: Origin.VIEWPORT }).click().perform();
        expect(await app.script('return !!document.querySelector("[data-slot=alert-dialog-content]")')).toBe(true);
        await app.driver.navigate().back();
        await shown();
      } finally {
        await release();
      }

      await app.byText('All data has been cleared');
      await app.driver.wait(
        async () => (await app.script('return location.pathname')) === '/',
        kWaitMs,
        'the dashboard to open',
      );
      await afterwards();
      expect(await tableCounts()).toMatchObject({ invoices: 0, lines: 0, contacts: 0 });
    },
  );

  test('after the reset, the settings are read again and a saved colour scheme is applied at once', async () => {
    await app.driver.wait(isDark, kWaitMs, 'the stored dark scheme to be applied');
    await openFromSidebar('App Settings', 'app-color_scheme');
    await app.click(await byId('app-color_scheme'));
    await app.click(await app.byRole('option', 'Light'));
    await app.click(await app.byRole('button', 'Save Settings'));
    await app.byText('Settings saved');
    await app.driver.wait(async () => !(await isDark()), kWaitMs, 'the interface to turn light');
    expect(await app.select('SELECT color_scheme FROM app_settings')).toEqual([{ color_scheme: 'light' }]);
  });
});
