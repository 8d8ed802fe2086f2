// The invoice detail and list screens on the real program, as a user works them: the figures of an
// invoice with a document discount, "Mark Paid" after its question, the refusal to void a paid
// invoice, and "Export CSV" through the save panel into a file whose bytes are checked.

import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { beforeAll, describe, expect, test } from 'vitest';

import { pageTexts, useSession, waitUntil, type App } from './harness';

const session = useSession();
const { execute } = session;
let app: App;

const stamp = '2026-03-05T10:00:00.000Z';

interface SeededInvoice {
  id: string;
  number: string;
  status: string;
  contactId: string;
  discount?: number;
  poNumber?: string;
  reference?: string;
}

// Lines A, B and C of the worked example: 430 net, 42 VAT before any document discount.
const workedLines = [
  ['A', 2, 100, 15, 0, 10],
  ['B', 1, 115, 15, 1, 0],
  ['C', 3, 50, 0, 0, 0],
] as const;

async function seedInvoice({
  id,
  number,
  status,
  contactId,
  discount = 0,
  poNumber = '',
  reference = '',
}: SeededInvoice) {
  await execute(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, po_number, reference, created_at, updated_at) ' +
      'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
    [id, number, status, '2026-03-05', '2026-04-04', contactId, discount, poNumber, reference, stamp, stamp],
  );
  for (const [position, [description, quantity, price, rate, inclusive, lineDiscount]] of workedLines.entries()) {
    await execute(
      'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) ' +
        'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
      [`${id}-line-${position}`, id, description, quantity, price, rate, inclusive, lineDiscount, position, stamp],
    );
  }
}

beforeAll(async () => {
  app = session.app;
  for (const [id, name] of [
    ['customer-tools', 'Parts, Tools & Co'],
    ['customer-thandi', 'Thandi Mokoena'],
  ]) {
    await execute('INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, ?, ?, ?)', [
      id,
      name,
      stamp,
      stamp,
    ]);
  }
  await seedInvoice({
    id: 'inv-worked',
    number: 'INV-0100',
    status: 'sent',
    contactId: 'customer-tools',
    discount: 10,
    poNumber: 'PO-7',
    reference: 'He said "rush"',
  });
  await seedInvoice({ id: 'inv-to-pay', number: 'INV-0101', status: 'sent', contactId: 'customer-thandi' });
  await seedInvoice({ id: 'inv-paid-meanwhile', number: 'INV-0102', status: 'sent', contactId: 'customer-thandi' });
});

/** Opens the invoice list from the sidebar and the invoice from its row, as a user would. */
async function openInvoice(number: string): Promise<void> {
  await app.driver.get('quorvex://localhost/');
  await app.waitForInterface();
  await app.openFromSidebar('Invoices');
  await app.click(await app.byText(number));
  await app.byText('Invoice #');
}

const storedInvoice = async (id: string) =>
  (await app.select('SELECT status, paid_at FROM invoices WHERE id = ?', [id]))[0] as {
    status: string;
    paid_at: string | null;
  };

const actionButtons = () => pageTexts(app, '[data-slot=invoice-detail] > div:first-child button');

describe('invoice detail', () => {
  test('shows the worked invoice with 10 % off: line totals, then the figures after the discount', async () => {
    await openInvoice('INV-0100');
    expect(await pageTexts(app, '[data-slot=document-line] td:last-child')).toEqual([
      'R 207.00',
      'R 115.00',
      'R 150.00',
    ]);
    expect(await pageTexts(app, '[data-slot=document-figures] [data-slot=figure-row]')).toEqual([
      'Subtotal (excl. VAT)R 430.00',
      'Discount (10%)−R 43.00',
      'Taxable AmountR 387.00',
      'VATR 37.80',
      'Total DueR 424.80',
    ]);
  });

  test('"Mark Paid" asks first, with the focus on Cancel, then marks the invoice paid', async () => {
    await openInvoice('INV-0101');
    await app.click(await app.byRole('button', 'Mark Paid'));
    await app.byText('Mark this invoice as paid?');
    expect(await app.script('return document.activeElement.textContent')).toBe('Cancel');
    const dialog = await app.bySlot('alert-dialog-content');
    await app.click(await dialog.findElement({ css: '[data-slot=alert-dialog-action]' }));
    await app.byText('Invoice marked as paid');
    await waitUntil(
      async () => ((await actionButtons()).includes('Mark Paid') ? undefined : true),
      10_000,
      'the screen to refresh',
    );
    expect(await actionButtons()).toEqual(['Invoices', 'Preview', 'Edit']);
    expect(await pageTexts(app, '[data-slot=invoice-detail] [data-slot=badge]')).toEqual(['Paid']);
    const stored = await storedInvoice('inv-to-pay');
    expect(stored.status).toBe('paid');
    expect(stored.paid_at).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });

  test('an invoice paid while its screen was open is not voided: the refusal is told and the screen catches up', async () => {
    await openInvoice('INV-0102');
    await app.click(await app.byRole('button', 'Void'));
    await app.byText('Void invoice INV-0102?');
    await execute("UPDATE invoices SET status = 'paid' WHERE id = ?", ['inv-paid-meanwhile']);
    await app.click(await app.byRole('button', 'Yes, void this invoice'));
    await app.byText('A paid or partially paid invoice cannot be voided.');
    await waitUntil(
      async () => ((await actionButtons()).includes('Void') ? undefined : true),
      10_000,
      'the screen to refresh',
    );
    expect(await actionButtons()).toEqual(['Invoices', 'Preview', 'Edit']);
    expect((await storedInvoice('inv-paid-meanwhile')).status).toBe('paid');
  });
});

const csvHeader =
  'Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,' +
  'Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference';

describe('Export CSV', () => {
  /** Lists the invoices matching "Tools" and presses "Export CSV" with the panel answering `answer`. */
  async function exportTools(answer: string): Promise<void> {
    await app.driver.get('quorvex://localhost/invoices');
    await app.waitForInterface();
    await app.type(await app.byRole('searchbox', 'Search invoices'), 'Tools');
    await waitUntil(
      async () => ((await pageTexts(app, '[data-slot=invoice-row]')).length === 1 ? true : undefined),
      10_000,
      'the search',
    );
    app.setSaveAnswer(answer);
    await app.click(await app.byRole('button', 'Export CSV'));
  }

  const exportDone = () => app.byRole('button', 'Export CSV');

  test('writes the matching invoices, after the document discount, to the chosen file', async () => {
    const target = join(app.home.home, 'Downloads', 'My invoices, March.csv');
    await exportTools(target);
    await waitUntil(() => existsSync(target) || undefined, 10_000, 'the file to be written');
    await exportDone();
    const expected =
      `${csvHeader}\r\n` +
      'INV-0100,"Parts, Tools & Co",2026-03-05,2026-04-04,sent,387.00,37.80,10.00,424.80,0.00,424.80,PO-7,"He said ""rush"""';
    expect(readFileSync(target)).toEqual(Buffer.from(expected, 'utf8'));
    expect(app.lastSaveRequest()).toMatchObject({
      defaultPath: `invoices-all-${new Date().toISOString().slice(0, 10)}.csv`,
      filters: [{ name: 'CSV', extensions: ['csv'] }],
    });
  });

  test('a cancelled panel ends the export without a toast', async () => {
    await exportTools('cancel');
    await exportDone();
    expect(await pageTexts(app, '[data-sonner-toast]')).toEqual([]);
  });

  test('a first write that fails is told as "Failed to export CSV", with its reason', async () => {
    const target = join(app.home.home, 'no-such-folder', 'invoices.csv');
    await exportTools(target);
    await app.byText('Failed to export CSV');
    await exportDone();
    expect(await pageTexts(app, '[data-sonner-toast] [data-description]')).toEqual([
      `failed to write bytes to file at path: ${target} with error: No such file or directory`,
    ]);
  });
});
