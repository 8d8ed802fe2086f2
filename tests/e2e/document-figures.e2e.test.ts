// One total per invoice on every screen of the real program: an invoice whose discount ends in half
// a cent, read on its own screen, in the list, on the dashboard and in the CSV file it saves; and
// what paid, part-paid and void invoices owe there.

import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { beforeAll, describe, expect, test } from 'vitest';

import {
  expectTexts,
  seedDocumentLines,
  useSession,
  waitUntil,
  workedDocumentLines,
  type App,
  type DocumentLine,
} from './harness';

const session = useSession();
const { execute } = session;
let app: App;

const stamp = '2026-03-05T10:00:00.000Z';

// 350.01 at 15 % and 0.14 without VAT, 10 % off: a discount of 35.015 and VAT of 47.25135.
const halfCentLines: readonly DocumentLine[] = [
  ['Timber', 1, 350.01, 15, 0, 0],
  ['Nails', 1, 0.14, 0, 0, 0],
];
// Paid at a moment that every month start precedes, so "This Month" counts it whenever the test runs.
const paidAt = '2099-01-01T00:00:00.000Z';

beforeAll(async () => {
  app = session.app;
  await execute(
    "INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES ('c-thandi', 'Thandi Mokoena', ?, ?)",
    [stamp, stamp],
  );
  const invoices = [
    {
      id: 'inv-half',
      number: 'INV-0300',
      status: 'sent',
      issued: '2026-03-08',
      discount: 10,
      lines: halfCentLines,
      paidAt: null,
    },
    {
      id: 'inv-paid',
      number: 'INV-0301',
      status: 'paid',
      issued: '2026-03-07',
      discount: 10,
      lines: workedDocumentLines,
      paidAt,
    },
    {
      id: 'inv-part',
      number: 'INV-0302',
      status: 'partiallyPaid',
      issued: '2026-03-06',
      discount: 10,
      lines: workedDocumentLines,
      paidAt: null,
    },
    {
      id: 'inv-void',
      number: 'INV-0303',
      status: 'void',
      issued: '2026-03-05',
      discount: 0,
      lines: workedDocumentLines,
      paidAt: null,
    },
  ];
  for (const [order, invoice] of invoices.entries()) {
    const created = `2026-03-05T10:00:0${order}.000Z`;
    await execute(
      'INSERT INTO invoices (id, number, status, issue_date, due_date, paid_at, contact_id, discount_percent, created_at, updated_at) ' +
        "VALUES (?, ?, ?, ?, '2099-01-01', ?, 'c-thandi', ?, ?, ?)",
      [invoice.id, invoice.number, invoice.status, invoice.issued, invoice.paidAt, invoice.discount, created, created],
    );
    await seedDocumentLines(execute, 'invoice_id', invoice.id, invoice.lines);
  }
  // Payments written elsewhere: a part of the paid invoice, and of the part-paid one.
  await execute(
    "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES ('pay-1', 'inv-paid', 100, '2026-03-07', ?), ('pay-2', 'inv-part', 100.5, '2026-03-07', ?)",
    [stamp, stamp],
  );
});

async function open(path: string): Promise<void> {
  await app.driver.get(`quorvex://localhost${path}`);
  await app.waitForInterface();
}

test("the invoice's own screen rounds the discount and the VAT to cents, and its figures add up", async () => {
  await open('/invoices/inv-half');
  await expectTexts(app, '[data-slot=document-figures] [data-slot=figure-row]', [
    'Subtotal (excl. VAT)R 350.15',
    'Discount (10%)−R 35.02',
    'Taxable AmountR 315.13',
    'VATR 47.25',
    'Total DueR 362.38',
  ]);
});

test('the list shows the same totals, and nothing owed on paid and void invoices', async () => {
  await open('/invoices');
  const totalAndOutstanding = '[data-slot=invoice-row] td:nth-child(1), [data-slot=invoice-row] td:nth-child(n+6)';
  await expectTexts(app, totalAndOutstanding, [
    'INV-0300',
    'R 362.38',
    'R 362.38',
    'INV-0301',
    'R 424.80',
    '—',
    'INV-0302',
    'R 424.80',
    'R 324.30',
  ]);
  await app.click(await app.byRole('tab', 'Void'));
  await expectTexts(app, totalAndOutstanding, ['INV-0303', 'R 472.00', '—']);
});

test('the dashboard owes what the invoices owe and lists their totals', async () => {
  await open('/');
  await expectTexts(app, '[data-slot=dashboard-kpi-value]', ['R 686.68', '0', 'R 424.80', '0']);
  await expectTexts(
    app,
    '[data-slot=recent-invoice-row] td:nth-child(1), [data-slot=recent-invoice-row] td:nth-child(5)',
    ['INV-0302', 'R 424.80', 'INV-0301', 'R 424.80', 'INV-0300', 'R 362.38'],
  );
});

describe('Export CSV', () => {
  const header =
    'Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,' +
    'Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference';

  /** Presses "Export CSV" on the list's current tab and answers the panel with a fresh file. */
  async function exportTo(name: string): Promise<string> {
    const target = join(app.home.home, name);
    app.setSaveAnswer(target);
    await app.click(await app.byRole('button', 'Export CSV'));
    await waitUntil(() => existsSync(target) || undefined, 10_000, 'the file to be written');
    await app.byRole('button', 'Export CSV');
    return readFileSync(target, 'utf8');
  }

  test('writes the figures the screens show, paid in full for a paid invoice and nothing owed on a void one', async () => {
    await open('/invoices');
    await app.byText('INV-0300');
    expect(await exportTo('all.csv')).toBe(
      [
        header,
        'INV-0300,Thandi Mokoena,2026-03-08,2099-01-01,sent,315.13,47.25,10.00,362.38,0.00,362.38,,',
        'INV-0301,Thandi Mokoena,2026-03-07,2099-01-01,paid,387.00,37.80,10.00,424.80,424.80,0.00,,',
        'INV-0302,Thandi Mokoena,2026-03-06,2099-01-01,partiallyPaid,387.00,37.80,10.00,424.80,100.50,324.30,,',
      ].join('\r\n'),
    );
    await app.click(await app.byRole('tab', 'Void'));
    await app.byText('INV-0303');
    expect(await exportTo('void.csv')).toBe(
      `${header}\r\nINV-0303,Thandi Mokoena,2026-03-05,2099-01-01,void,430.00,42.00,0.00,472.00,0.00,0.00,,`,
    );
  });
});
