// The frame every screen sits in, on the real program: dark from the first paint, the stored
// colour scheme, accent and number separators applied once the settings load, the sidebar's
// groups, the header titles, and which locations open an editor, a bare page or the 404 page.
//
// One program serves every case. A setting is stored through the bridge and the page is loaded
// again, so the interface starts afresh with it, as after a restart: the settings query is always
// mounted and fresh for 30 seconds, so moving between screens would not read it again.

import { By } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import { pageTexts, useSession, type App } from './harness';

const origin = 'quorvex://localhost';
const settingsId = 'app-settings-singleton';
const stamp = '2026-03-05T10:00:00.000Z';
const kWaitMs = 10_000;

const darkBackground = '222 21% 6.5%';
const lightBackground = '210 20% 97%';
const whiteOnAccent = '0 0% 100%';
const darkOnAccent = '222 21% 6.5%';

const session = useSession();
const { execute } = session;
let app: App;

interface StoredSettings {
  color_scheme: string;
  accent_color_hex: string;
  show_advanced_features: number;
  thousand_separator: string;
  decimal_separator: string;
}

// The accent doubles as the sign that the stored row has been applied: its triplet is written only
// once the settings have loaded. "#FF0001" gives "360 100% 50%".
const baseSettings: StoredSettings = {
  color_scheme: 'dark',
  accent_color_hex: '#FF0001',
  show_advanced_features: 0,
  thousand_separator: ',',
  decimal_separator: '.',
};
const baseAccentTriplet = '360 100% 50%';

/** Stores the settings row (base values with the changes), or none at all for null. */
async function storeSettings(changes: Partial<StoredSettings> | null): Promise<void> {
  await execute('DELETE FROM app_settings');
  if (changes === null) return;
  const row: Record<string, unknown> = {
    id: settingsId,
    ...baseSettings,
    ...changes,
    created_at: stamp,
    updated_at: stamp,
  };
  const columns = Object.keys(row);
  await execute(
    `INSERT INTO app_settings (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
    Object.values(row),
  );
}

const rootAccent = () => app.script<string>("return document.documentElement.style.getPropertyValue('--primary')");

/** Loads the page at `path`, so the interface starts again, and waits for the accent it should apply. */
async function openAfresh(path: string, accentTriplet = baseAccentTriplet): Promise<void> {
  await app.driver.get(`${origin}${path}`);
  await app.waitForInterface();
  await app.driver
    .wait(async () => (await rootAccent()) === accentTriplet, kWaitMs, `the accent ${accentTriplet} to be applied`)
    .catch(() => {});
  expect(await rootAccent()).toBe(accentTriplet);
}

/** The colour the page draws for a bare HSL triplet, as its computed style spells it. */
function drawnColour(triplet: string): Promise<string> {
  return app.script<string>(
    `
    const probe = document.createElement('div');
    probe.style.color = 'hsl(' + arguments[0] + ')';
    document.body.append(probe);
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  `,
    triplet,
  );
}

const computed = (selector: string, property: string) =>
  app.script<string>('return getComputedStyle(document.querySelector(arguments[0]))[arguments[1]]', selector, property);

// The square with the letter Q at the top of the sidebar.
const brandMark = '[data-slot=sidebar] > div:first-child > div';

const isDark = () => app.script<boolean>("return document.documentElement.classList.contains('dark')");

beforeAll(async () => {
  app = session.app;
  await execute('INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, ?, ?, ?)', [
    'customer-amounts',
    'Amounts (Pty) Ltd',
    stamp,
    stamp,
  ]);
  await execute(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    ['inv-amounts', 'INV-0042', 'sent', '2026-03-05', '2026-04-04', 'customer-amounts', stamp, stamp],
  );
  await execute(
    'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
    ['inv-amounts-line', 'inv-amounts', 'Consulting', 1, 1234567.5, 0, stamp],
  );
  await storeSettings({});
});

describe('colour scheme and accent', () => {
  test('the page as served is dark before any script has run', async () => {
    await openAfresh('/');
    // The served page with its scripts taken out, drawn in a frame: what the first paint shows.
    const drawn = await app.driver.executeAsyncScript<{ className: string; background: string }>(`
      const done = arguments[arguments.length - 1];
      fetch('/').then((answer) => answer.text()).then((page) => {
        const frame = document.createElement('iframe');
        frame.srcdoc = page.replace(/<script[^>]*>[\\s\\S]*?<\\/script>/g, '');
        frame.onload = () => {
          const inner = frame.contentDocument;
          done({ className: inner.documentElement.className,
                 background: getComputedStyle(inner.body).backgroundColor });
          frame.remove();
        };
        document.body.append(frame);
      });
    `);
    expect(drawn).toEqual({ className: 'dark', background: await drawnColour(darkBackground) });
  });

  // accent: the triplet written into the tokens; onAccent: the letter on the brand square.
  test.each([
    { stored: 'no settings row', settings: null, dark: true, accent: '211 100% 50%', onAccent: whiteOnAccent },
    {
      stored: '"dark", #FFF',
      settings: { accent_color_hex: '#FFF' },
      dark: true,
      accent: '0 0% 100%',
      onAccent: darkOnAccent,
    },
    {
      stored: '"light", #D4A017',
      settings: { color_scheme: 'light', accent_color_hex: '#D4A017' },
      dark: false,
      accent: '43 80% 46%',
      onAccent: whiteOnAccent,
    },
    {
      stored: '"light", an accent that is no colour',
      settings: { color_scheme: 'light', accent_color_hex: 'teal' },
      dark: false,
      accent: '211 100% 50%',
      onAccent: whiteOnAccent,
    },
    {
      stored: '"system", #bcbcbc',
      settings: { color_scheme: 'system', accent_color_hex: '#bcbcbc' },
      dark: 'system' as const,
      accent: '0 0% 74%',
      onAccent: darkOnAccent,
    },
  ])(
    'stored $stored: drawn with the scheme and accent once the settings load',
    async ({ settings, dark, accent, onAccent }) => {
      await storeSettings(settings);
      await openAfresh('/invoices', accent);
      // A screen that has read the database: the settings read has had its answer too.
      await app.byText('INV-0042');
      const expectDark =
        dark === 'system'
          ? await app.script<boolean>("return matchMedia('(prefers-color-scheme: dark)').matches")
          : dark;
      expect(await isDark()).toBe(expectDark);
      expect(await computed('body', 'backgroundColor')).toBe(
        await drawnColour(expectDark ? darkBackground : lightBackground),
      );
      expect(await computed(brandMark, 'backgroundColor')).toBe(await drawnColour(accent));
      expect(await computed(brandMark, 'color')).toBe(await drawnColour(onAccent));
      expect(await computed('[data-slot=sidebar-item][data-active=true]', 'color')).toBe(await drawnColour(accent));
    },
  );
});

describe('sidebar', () => {
  const basic = ['Dashboard', 'Invoices', 'Quotes', 'Customers', 'Business Profile', 'App Settings'];
  const all = [
    'Dashboard',
    'Invoices',
    'Quotes',
    'Customers',
    'Purchase Orders',
    'Suppliers',
    'Expenses',
    'Products & Services',
    'Categories',
    'Business Profile',
    'App Settings',
  ];

  test.each([
    { flag: 0, stored: '0', items: basic, groups: ['Sales', 'Settings'] },
    { flag: 1, stored: '1', items: all, groups: ['Sales', 'Purchasing', 'Catalog', 'Settings'] },
    { flag: 2, stored: '2', items: all, groups: ['Sales', 'Purchasing', 'Catalog', 'Settings'] },
  ])('show_advanced_features = $stored shows $items.length items', async ({ flag, items, groups }) => {
    await storeSettings({ show_advanced_features: flag });
    await openAfresh('/');
    expect(await pageTexts(app, '[data-slot=sidebar-item]')).toEqual(items);
    expect(await pageTexts(app, '[data-slot=sidebar-group] > div')).toEqual(groups);
  });
});

describe('page header and routes', () => {
  beforeAll(async () => {
    await storeSettings({});
  });

  // active: the sidebar item drawn as the current one (the advanced items are hidden here).
  test.each([
    { path: '/', title: 'Dashboard', active: ['Dashboard'] },
    { path: '/invoices', title: 'Invoices', active: ['Invoices'] },
    { path: '/invoices/inv-amounts', title: 'Invoices', active: ['Invoices'] },
    { path: '/invoices/new', title: 'New — Invoices', active: ['Invoices'] },
    { path: '/invoices/inv-amounts/edit', title: 'Edit — Invoices', active: ['Invoices'] },
    { path: '/customers/new', title: 'New — Customers', active: ['Customers'] },
    { path: '/suppliers/new', title: 'New — Suppliers', active: [] },
    { path: '/products/new', title: 'New — Products & Services', active: [] },
    { path: '/categories', title: 'Categories', active: [] },
    { path: '/settings/app', title: 'App Settings', active: ['App Settings'] },
    { path: '/settings/business-profile', title: 'Business Profile', active: ['Business Profile'] },
    { path: '/categories/', title: 'Brellin', active: [] },
  ])('$path is titled $title', async ({ path, title, active }) => {
    await openAfresh(path);
    const header = await app.bySlot('page-header');
    await app.driver.wait(async () => (await header.getText()) === title, kWaitMs).catch(() => {});
    expect(await header.getText()).toBe(title);
    expect(await pageTexts(app, '[data-slot=sidebar-item][data-active=true]')).toEqual(active);
  });

  test('following the sidebar moves the title along with the location', async () => {
    await openAfresh('/');
    for (const [link, title] of [
      ['Customers', 'Customers'],
      ['App Settings', 'App Settings'],
      ['Dashboard', 'Dashboard'],
    ]) {
      await app.click(await app.byRole('link', link));
      await app.driver
        .wait(async () => (await (await app.bySlot('page-header')).getText()) === title, kWaitMs)
        .catch(() => {});
      expect(await (await app.bySlot('page-header')).getText()).toBe(title);
    }
  });

  const present = async (selector: string) => (await app.driver.findElements(By.css(selector))).length > 0;

  test('/invoices/new opens the invoice editor inside the frame', async () => {
    await openAfresh('/invoices/new');
    await app.bySlot('invoice-form');
    expect(await present('[data-slot=sidebar]')).toBe(true);
    expect(await present('[data-slot=document-unavailable]')).toBe(false);
  });

  test.each(['/invoices/abc/preview', '/quotes/abc/preview'])(
    '%s is drawn without the sidebar and header',
    async (path) => {
      await openAfresh(path);
      expect(await present('[data-slot=sidebar]')).toBe(false);
      expect(await present('[data-slot=page-header]')).toBe(false);
      expect(await app.script<string>('return document.body.textContent')).not.toContain('404 Not Found');
    },
  );

  test.each(['/settings', '/dashboard', '/invoices/abc/print', '/Invoices/New'])(
    '%s shows the 404 page over the whole window',
    async (path) => {
      await openAfresh(path);
      await app.byText('404 Not Found');
      expect(await present('[data-slot=sidebar]')).toBe(false);
      expect(await present('[data-slot=page-header]')).toBe(false);
    },
  );
});

describe('number separators', () => {
  test.each([
    { thousands: ',', decimal: '.', shown: 'R 1,234,567.50' },
    { thousands: '.', decimal: ',', shown: 'R 1.234.567,50' },
    { thousands: '', decimal: '.', shown: 'R 1234567.50' },
  ])('thousands $thousands, decimals $decimal: the total reads $shown', async ({ thousands, decimal, shown }) => {
    await storeSettings({ thousand_separator: thousands, decimal_separator: decimal });
    await openAfresh('/');
    await app.openFromSidebar('Invoices');
    await app.bySlot('invoice-row');
    // Total and outstanding: nothing is paid.
    expect(await pageTexts(app, '[data-slot=invoice-row] td:nth-last-child(-n+2)')).toEqual([shown, shown]);
  });
});

describe('component kit', () => {
  // The kit's own Label, as an editor draws it, placed after a field or inside a group.
  test.each([
    { where: 'right after a disabled field', html: '<input disabled>', opacity: '0.5' },
    { where: 'right after an enabled field', html: '<input>', opacity: '1' },
    { where: 'right after a disabled checkbox', html: '<input type="checkbox" disabled>', opacity: '0.5' },
    {
      where: 'inside a disabled group',
      html: '<div class="group" data-disabled="true"></div>',
      opacity: '0.5',
      inside: true,
    },
  ])('a label $where is drawn at $opacity', async ({ html, opacity, inside = false }) => {
    await openAfresh('/customers/new');
    await app.bySlot('label');
    const drawn = await app.script<string>(
      `
      const [html, inside] = arguments;
      const holder = document.createElement('div');
      holder.innerHTML = html;
      const label = document.querySelector('[data-slot=label]').cloneNode(true);
      (inside ? holder.firstElementChild : holder).append(label);
      document.body.append(holder);
      const opacity = getComputedStyle(label).opacity;
      holder.remove();
      return opacity;
    `,
      html,
      inside,
    );
    expect(drawn).toBe(opacity);
  });

  test("a caller's side padding wins on a button with an icon, as on the line's product picker", async () => {
    await openAfresh('/invoices/new');
    const picker = await app.bySlot('product-picker');
    expect(await app.script<string>('return getComputedStyle(arguments[0]).paddingLeft', picker)).toBe('8px');
  });
});
