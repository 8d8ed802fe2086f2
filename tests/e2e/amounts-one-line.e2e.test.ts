// Amounts on the real program, grouped with blanks as a user may set them: at 1024 x 700 every
// formatted amount reads on one line and inside its box, on the screens, on a LETTER preview and in
// the PDF saved from it.

import { join } from 'node:path';

import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import { pdfLines } from '../../ui/test/poppler';
import {
  documentStamp,
  downloadPdf,
  seedDocumentLines,
  seedDocumentParties,
  textLines,
  useSession,
  waitUntil,
  type App,
  type TextLines,
} from './harness';

const session = useSession();
const { execute } = session;
let app: App;

beforeAll(async () => {
  app = session.app;
  await execute(
    "UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ',', pdf_page_size = 'LETTER', show_advanced_features = 1",
  );
  await seedDocumentParties(execute);
  // A subtotal of 10 774,00 with 5 % off: a total due of R 11 770,60.
  await execute(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, created_at, updated_at) ' +
      "VALUES ('inv-amounts', 'INV-0105', 'sent', '2026-03-05', '2026-04-04', 'customer-tools', 5, ?, ?)",
    [documentStamp, documentStamp],
  );
  await seedDocumentLines(execute, 'invoice_id', 'inv-amounts', [
    ['Geyser 150 L', 2, 4500, 15, 0, 0],
    ['Copper piping and fittings', 1, 1774, 15, 0, 0],
  ]);
  // With a second invoice the dashboard's Outstanding runs to seven figures.
  await execute(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) ' +
      "VALUES ('inv-large', 'INV-0106', 'sent', '2026-03-05', '2026-04-04', 'customer-tools', ?, ?)",
    [documentStamp, documentStamp],
  );
  await seedDocumentLines(execute, 'invoice_id', 'inv-large', [['Plant room', 1, 1000000, 0, 0, 0]]);
  await execute(
    'INSERT INTO products (id, name, sku, unit_price, cost, tax_rate, created_at, updated_at) ' +
      "VALUES ('prod-geyser', 'Geyser 150 L', 'GY-150', 11770.6, 9000, 15, ?, ?)",
    [documentStamp, documentStamp],
  );
  await app.driver.manage().window().setRect({ width: 1024, height: 700 });
});

afterAll(() => app?.driver.manage().window().setRect({ width: 1280, height: 800 }));

// Runs in the page: the texts under the selector that reach past the nearest box around them that
// matches `frame`.
const outsideScript = `
  const [selector, frame] = arguments;
  return [...document.querySelectorAll(selector)].filter((element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const text = range.getBoundingClientRect();
    const box = element.closest(frame).getBoundingClientRect();
    return text.left < box.left - 1 || text.right > box.right + 1;
  }).map((element) => element.textContent);
`;

describe('at 1024 x 700 with the separators " " and ","', () => {
  test.each([
    {
      screen: 'the invoice detail',
      path: '/invoices/inv-amounts',
      amounts: '[data-slot=figure-row] > span:last-child, [data-slot=document-line] td:not(:first-child)',
      frame: '[data-slot=document-figures], [data-slot=document-line]',
      shown: 'R 11 770,60',
    },
    {
      screen: 'the invoice editor',
      path: '/invoices/inv-amounts/edit',
      amounts:
        '[data-slot=line-items-figures] [data-slot=figure-row] > span:last-child, [data-slot=line-amount], [data-slot=line-total]',
      frame: '[data-slot=line-items-figures], [data-slot=line-item-row]',
      shown: 'R 11 770,60',
    },
    {
      // A line of a million: each figure inside its own cell, clear of the fields beside it.
      screen: 'the invoice editor with a line of seven figures',
      path: '/invoices/inv-large/edit',
      amounts: '[data-slot=line-amount], [data-slot=line-total]',
      frame: '[data-slot=line-amount], [data-slot=line-total]',
      shown: 'R 1 000 000,00',
    },
    {
      screen: 'the LETTER preview',
      path: '/invoices/inv-amounts/preview',
      amounts: '[data-slot=preview-total] > span:last-child, [data-slot=preview-line] td:not(:first-child)',
      frame: '[data-slot=preview-sheet]',
      shown: 'R 11 770,60',
    },
    {
      screen: 'the dashboard',
      path: '/',
      amounts: '[data-slot=dashboard-kpi-value]',
      frame: '[data-slot=dashboard-kpi]',
      shown: 'R 1 011 770,60',
    },
    {
      screen: 'the product detail',
      path: '/products/prod-geyser',
      amounts: '[data-slot=price-with-vat], [data-slot=vat-strip] > span, [data-slot=read-only-field-value]',
      frame: '[data-slot=product-detail-page]',
      shown: 'R 13 536,19',
    },
  ])('$screen shows every amount on one line, inside its box', async ({ path, amounts, frame, shown }) => {
    await app.driver.get(`quorvex://localhost${path}`);
    await app.waitForInterface();
    let drawn: TextLines[] = [];
    await waitUntil(
      async () => (drawn = await textLines(app, amounts)).some(({ text }) => text.includes(shown)) || undefined,
      10_000,
      `${shown} on ${path}`,
    );
    expect(drawn.filter(({ lines }) => lines !== 1)).toEqual([]);
    expect(await app.script<string[]>(outsideScript, amounts, frame)).toEqual([]);
  });

  test('the PDF saved from the LETTER preview prints each total on the line of its label', async () => {
    await app.driver.get('quorvex://localhost/invoices/inv-amounts/preview');
    await app.waitForInterface();
    await app.byText('Invoice INV-0105 · LETTER');
    const target = join(app.home.home, 'INV-0105.pdf');
    await downloadPdf(app, target);
    await app.byText('PDF saved — INV-0105.pdf');
    const totals = [
      'SubtotalR10774,00',
      'Less:Discount(5%)–R538,70',
      'TaxableAmountR10235,30',
      'VAT(15%)R1535,30',
      'TotalDueR11770,60',
    ];
    const lines = pdfLines(target);
    expect(totals.filter((total) => !lines.includes(total))).toEqual([]);
    expect(lines).toContain('Geyser150L2R4500,0015%—R10350,00');
  });
});
