// "Export CSV" of a large book on the real program: the file, written a page of rows at a time,
// holds the bytes of one read of every row, and the program's memory stays within a bound while
// exports run and is given back after them.

import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import { setInvokeTransport } from '@/data/bridge';
import { invoiceCsvText } from '@/invoices/invoice-csv';
import { exportInvoiceRows, exportPageSize } from '@/invoices/invoice-data';

import { App, openDisplay, prepareDatabase, waitUntil, type Display } from './harness';

const kInvoices = 100_000;
const stamp = "'2026-01-01T00:00:00.000Z'";

// 1,000 customers, some names with a comma, quotes or letters beyond ASCII; about 33 invoices a
// day, so pages end inside a day; three lines each; paid invoices with a payment.
const book = [
  `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 1000)
   INSERT INTO contacts (id, display_name, created_at, updated_at)
   SELECT 'c-' || n, (CASE n % 4 WHEN 0 THEN 'Parts, Tools & Co' WHEN 1 THEN 'Jo "Big" Ndlovu' WHEN 2 THEN 'Ünïcødé 🚀'
     ELSE 'Thandi Mokoena' END) || ' ' || n, ${stamp}, ${stamp} FROM seq`,
  `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ${kInvoices})
   INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, po_number, created_at, updated_at)
   SELECT 'i-' || n, 'INV-' || printf('%06d', n),
     CASE n % 10 WHEN 0 THEN 'void' WHEN 1 THEN 'paid' WHEN 2 THEN 'draft' WHEN 3 THEN 'overdue' ELSE 'sent' END,
     date('2018-01-01', '+' || (n % 3000) || ' days'), date('2018-01-31', '+' || (n % 3000) || ' days'),
     'c-' || (1 + n % 1000), (n % 3) * 5, 'PO ' || n, ${stamp}, ${stamp} FROM seq`,
  `WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < ${3 * kInvoices - 1})
   INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive,
     discount_percent, sort_order, created_at)
   SELECT 'l-' || n, 'i-' || (1 + n / 3), 'Line ' || n, 1 + n % 5, 10 + n % 97, 15, n % 2, (n % 4) * 2.5, n % 3, ${stamp}
   FROM seq`,
  `INSERT INTO payments (id, invoice_id, amount, date, created_at)
   SELECT 'p-' || id, id, 100, issue_date, ${stamp} FROM invoices WHERE status = 'paid'`,
];

let display: Display;
let app: App;

beforeAll(async () => {
  display = await openDisplay();
  app = await App.start(display, { prepare: (home) => prepareDatabase(home.configHome, book) });
  await app.waitForInterface();
  // The single read the file is compared with goes through the program's own bridge.
  setInvokeTransport(async (command, args) => {
    const outcome = await app.invoke(command, args as object);
    if (!outcome.ok) throw outcome.error;
    return outcome.value;
  });
}, 180_000);

afterAll(async () => {
  setInvokeTransport(null);
  await app?.stop();
  await display?.close();
});

const kExportMs = 120_000;

const toasts = () =>
  app.script<string[]>('return [...document.querySelectorAll("[data-sonner-toast]")].map((t) => t.textContent)');

/**
 * Chooses the tab and exports it through the save panel into `target`; `meanwhile` runs once the
 * export has begun. Answers the toasts shown once the button is back.
 */
async function exportTab(tab: string, target: string, meanwhile?: () => Promise<void>): Promise<string[]> {
  await app.driver.get('quorvex://localhost/invoices');
  await app.waitForInterface();
  await app.click(await app.byRole('tab', tab));
  app.setSaveAnswer(target);
  const button = await app.byRole('button', 'Export CSV');
  await app.click(button);
  await meanwhile?.();
  await waitUntil(
    async () => (await button.getText()).includes('Export CSV') || undefined,
    kExportMs,
    'the export to end',
  );
  return toasts();
}

const status = (pid: number) => readFileSync(`/proc/${pid}/status`, 'utf8');
const kibOf = (field: 'VmRSS' | 'VmHWM', text: string) =>
  Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(text)?.[1]);
const mib = (kib: number) => Math.round(kib / 1024);

describe('Export CSV of a large book', () => {
  test('five exports of every invoice keep the program within 200 MB of its size before, and give the memory back', async () => {
    const pid = app.programPid();
    const target = join(app.home.home, 'Downloads', 'all.csv');
    const before = kibOf('VmRSS', status(pid));
    const peaks: number[] = [];
    for (let round = 0; round < 5; round++) {
      writeFileSync(`/proc/${pid}/clear_refs`, '5'); // the peak counts from here
      expect(await exportTab('All', target)).toEqual([]);
      peaks.push(kibOf('VmHWM', status(pid)));
    }
    const lines = readFileSync(target, 'utf8').split('\r\n');
    expect(lines).toHaveLength(1 + (kInvoices * 9) / 10);
    // The allocator is asked to give back what the answers held once the exports have gone quiet.
    const givenBack = () => kibOf('VmRSS', status(pid)) - before < 64 * 1024 || undefined;
    await waitUntil(givenBack, 30_000, 'the memory to be given back').catch(() => {});
    const after = kibOf('VmRSS', status(pid));
    const figures = `${mib(before)} MiB before, peaks of ${peaks.map(mib).join(', ')} MiB, ${mib(after)} MiB after`;
    expect(Math.max(...peaks) - before, figures).toBeLessThan(200 * 1024);
    expect(after - before, figures).toBeLessThan(64 * 1024);
  }, 900_000);

  test('the draft tab, over several pages, is written with the bytes of one read of every row', async () => {
    const rows = await exportInvoiceRows('draft');
    expect(rows.length).toBeGreaterThan(3 * exportPageSize);
    const target = join(app.home.home, 'Downloads', 'drafts.csv');
    expect(await exportTab('Draft', target)).toEqual([]);
    expect(readFileSync(target).equals(Buffer.from(invoiceCsvText(rows), 'utf8'))).toBe(true);
  });

  test('a file removed while the export writes it is told with the reason, and no file holding the rest is made', async () => {
    const target = join(app.home.home, 'Downloads', 'removed.csv');
    const removeOnceWritten = async () => {
      await waitUntil(() => existsSync(target) || undefined, kExportMs, 'the first rows to be written');
      rmSync(target);
    };
    const [told] = await exportTab('All', target, removeOnceWritten);
    expect(told).toMatch(
      /^Failed to export CSVfailed to write bytes to file at path: .*removed\.csv with error: No such file or directory — /,
    );
    expect(existsSync(target)).toBe(false);
  });
});
