// The dashboard on the real program: an empty book, then an invoice created from its "New Invoice"
// and marked paid, and another voided, with the figures and the recent invoices following each step
// at once (no waiting for them to age out).

import { By } from 'selenium-webdriver';
import { beforeAll, expect, test } from 'vitest';

import { expectPath, expectTexts, fillLine, pageTexts, pickOption, useSession, type App } from './harness';

const session = useSession();
let app: App;
beforeAll(async () => {
  app = session.app;
  const now = new Date().toISOString();
  await session.execute(
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-thandi', 'Thandi Mokoena', 'client', ?, ?)",
    [now, now],
  );
});

/** Waits, bounded, until the four figures read as expected. */
const expectFigures = (expected: string[]) => expectTexts(app, '[data-slot=dashboard-kpi-value]', expected);

/** Waits, bounded, until the recent invoices read as expected: each row's number and status. */
async function expectRecent(expected: string[]): Promise<void> {
  let last: string[] = [];
  const rows = () =>
    app.script<string[]>(
      'return [...document.querySelectorAll("[data-slot=recent-invoice-row]")].map((row) => row.cells[0].textContent + " " + row.cells[3].textContent)',
    );
  await app.driver
    .wait(async () => JSON.stringify((last = await rows())) === JSON.stringify(expected), 10_000)
    .catch(() => {});
  expect(last).toEqual(expected);
}

test('an empty book shows zeros in rand and no invoices', async () => {
  await app.byText('Recent Invoices');
  await expectFigures(['R 0.00', '0', 'R 0.00', '0']);
  expect(await pageTexts(app, '[data-slot=dashboard-kpi] > div:first-child')).toEqual([
    'Outstanding',
    'Overdue',
    'This Month',
    'Open Quotes',
  ]);
  await app.byText('No invoices yet');
  // "New Invoice" in small text on a 1.75rem button; the figures in the large size of the type scale.
  const drawn = await app.script<Record<string, string>>(`
    const button = [...document.querySelectorAll('[data-slot=dashboard] button')].find((b) => b.textContent.includes('New Invoice'));
    const figure = document.querySelector('[data-slot=dashboard-kpi-value]');
    return { button: getComputedStyle(button).fontSize + ' / ' + getComputedStyle(button).height, figure: getComputedStyle(figure).fontSize };
  `);
  expect(drawn).toEqual({ button: '14px / 28px', figure: '18px' });
});

test('an invoice created and then marked paid moves the figures at once', async () => {
  await app.click(await app.byRole('button', 'New Invoice'));
  await expectPath(app, /^\/invoices\/new$/);
  await pickOption(app, await app.bySlot('contact-picker'), 'thandi', 'Thandi Mokoena');
  await fillLine(app, 0, { Description: 'Consulting', 'Unit Price': '100' });
  await app.click(await app.byRole('button', 'Create Invoice'));
  await app.byText('Invoice created');
  await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/);

  await app.click(await app.byRole('link', 'Dashboard'));
  await expectFigures(['R 115.00', '0', 'R 0.00', '0']);
  await expectRecent(['INV-0001 Draft']);

  // Just read, the figures are fresh: only the mark-paid's invalidation makes the dashboard read them again.
  await app.openFromSidebar('Invoices');
  await app.click(await app.byText('INV-0001'));
  await app.click(await app.byRole('button', 'Mark Paid'));
  const dialog = await app.bySlot('alert-dialog-content');
  await app.click(await dialog.findElement(By.css('[data-slot=alert-dialog-action]')));
  await app.byText('Invoice marked as paid');

  await app.click(await app.byRole('link', 'Dashboard'));
  await expectFigures(['R 0.00', '0', 'R 115.00', '0']);
  await expectRecent(['INV-0001 Paid']);
});

test('a voided invoice leaves the figures and the recent invoices at once', async () => {
  await app.click(await app.byRole('button', 'New Invoice'));
  await pickOption(app, await app.bySlot('contact-picker'), 'thandi', 'Thandi Mokoena');
  await fillLine(app, 0, { Description: 'Call-out', 'Unit Price': '200' });
  await app.click(await app.byRole('button', 'Create Invoice'));
  await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/);
  await app.click(await app.byRole('link', 'Dashboard'));
  await expectFigures(['R 230.00', '0', 'R 115.00', '0']);
  await expectRecent(['INV-0002 Draft', 'INV-0001 Paid']);

  await app.click(await app.byText('INV-0002'));
  await app.click(await app.byRole('button', 'Void'));
  await app.click(await app.byRole('button', 'Yes, void this invoice'));
  await app.byText('Invoice voided');
  await app.click(await app.byRole('link', 'Dashboard'));
  await expectFigures(['R 0.00', '0', 'R 115.00', '0']);
  await expectRecent(['INV-0001 Paid']);
});
