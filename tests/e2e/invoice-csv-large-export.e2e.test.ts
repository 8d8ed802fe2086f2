// "Export CSV" of a large book on the real program: the file, written a page of rows at a time,
// holds the bytes of one read of every row, and the program's memory stays within a bound while
// exports run and is given back after them. The chosen file gets the export only once it is
// whole: a program ended while it writes (SIGTERM, SIGINT, its window closed, SIGKILL) leaves the
// file as it was. Saves made while it writes are not in it: the file holds the books as they stood
// when the export began.

import { existsSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import { setInvokeTransport } from '@/data/bridge';
import { executeSql } from '@/data/database';
import { invoiceCsvText } from '@/invoices/invoice-csv';
import { exportInvoiceRows, exportPageSize } from '@/invoices/invoice-data';

import { App, hasEnded, openDisplay, prepareDatabase, waitUntil, type Display } from './harness';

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
  // The single read the file is compared with, and the saves made meanwhile, go through the
  // program's own bridge.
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

/** Starts the export of the tab into `target` through the save panel; answers its button. */
async function startExport(tab: string, target: string) {
  await app.driver.get('quorvex://localhost/invoices');
  await app.waitForInterface();
  await app.click(await app.byRole('tab', tab));
  app.setSaveAnswer(target);
  const button = await app.byRole('button', 'Export CSV');
  await app.click(button);
  return button;
}

/**
 * Chooses the tab and exports it through the save panel into `target`; `meanwhile` runs once the
 * export has begun. Answers the toasts shown once the button is back.
 */
async function exportTab(tab: string, target: string, meanwhile?: () => Promise<void>): Promise<string[]> {
  const button = await startExport(tab, target);
  await meanwhile?.();
  await waitUntil(
    async () => (await button.getText()).includes('Export CSV') || undefined,
    kExportMs,
    'the export to end',
  );
  return toasts();
}

// The file being written beside `target` under a temporary name, until it takes the target's place.
const temporariesBeside = (target: string) => {
  const folder = join(target, '..');
  const name = target.slice(folder.length + 1);
  return readdirSync(folder)
    .filter((entry) => entry.startsWith(`.${name}.`) && entry.endsWith('.tmp'))
    .map((entry) => join(folder, entry));
};

/**
 * Waits until the export has written `bytes`, beside `target` or (were it written in place) into
 * it; answers the file that holds them.
 */
async function writtenPartWay(target: string, bytes: number): Promise<string> {
  return waitUntil(
    () => [...temporariesBeside(target), target].find((file) => existsSync(file) && statSync(file).size >= bytes),
    kExportMs,
    `${bytes} bytes of the export to be written`,
  );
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

  test('a file taken away while the export writes it is told with the reason, and nothing reaches its path', async () => {
    const target = join(app.home.home, 'Downloads', 'removed.csv');
    const removeOnceBegun = async () => rmSync(await writtenPartWay(target, 1));
    const [told] = await exportTab('All', target, removeOnceBegun);
    expect(told).toMatch(
      /^Failed to export CSVfailed to write bytes to file at path: .*removed\.csv with error: No such file or directory$/,
    );
    expect(existsSync(target)).toBe(false);
    expect(temporariesBeside(target)).toEqual([]);
  });

  test('saves made while it writes are not in the file: it holds the books as they stood when it began', async () => {
    const books = await exportInvoiceRows('all');
    const [newest, oldest] = [books[0], books[books.length - 1]];
    const target = join(app.home.home, 'Downloads', 'raced.csv');
    const button = await startExport('All', target);
    await writtenPartWay(target, 1);
    // Across the pages both ways: a page read after the other would skip one and write the other twice.
    await executeSql('UPDATE invoices SET issue_date = ? WHERE number = ?', [oldest.issue_date, newest.number]);
    await executeSql('UPDATE invoices SET issue_date = ? WHERE number = ?', [newest.issue_date, oldest.number]);
    await executeSql("UPDATE invoices SET status = 'void' WHERE number = ?", [books[exportPageSize * 3].number]);
    await waitUntil(async () => (await button.getText()).includes('Export CSV') || undefined, kExportMs, 'the end');
    expect(await toasts()).toEqual([]);
    expect(readFileSync(target).equals(Buffer.from(invoiceCsvText(books), 'utf8'))).toBe(true);
    expect((await exportInvoiceRows('all')).length).toBe(books.length - 1);
  });
});

describe('Export CSV cut off', () => {
  const earlier = 'the export of last month\r\n';
  const restart = async () => {
    app = await App.start(display, { home: app.home });
    await app.waitForInterface();
  };

  test.each([
    ['it is sent SIGTERM', 'SIGTERM'],
    ['it is sent SIGINT', 'SIGINT'],
    ['its window is closed', 'close'],
    ['it is killed (SIGKILL)', 'SIGKILL'],
  ] as const)(
    'when %s while the export writes, the file holds what it held before',
    async (_, ending) => {
      const target = join(app.home.home, 'Downloads', 'all.csv');
      writeFileSync(target, earlier);
      await startExport('All', target);
      // Well into the rows, and not near their end.
      const temporary = await writtenPartWay(target, 2 << 20);
      const pid = app.programPid();
      // Not awaited: the driver answers a close only once the program has gone.
      if (ending === 'close') void app.driver.close().catch(() => undefined);
      else process.kill(pid, ending);
      await waitUntil(() => hasEnded(pid) || undefined, 15_000, 'the program to end');
      await app.release();
      expect(readFileSync(target, 'utf8')).toBe(earlier);
      if (ending !== 'SIGKILL') {
        expect(temporariesBeside(target)).toEqual([]);
      } else {
        // A crash leaves the part written beside the file, which a later write there removes once old.
        expect(temporariesBeside(target)).toEqual([temporary]);
        const anHourAgo = Date.now() / 1000 - 3600;
        utimesSync(temporary, anHourAgo, anHourAgo);
      }
      await restart();
    },
    60_000,
  );

  test('the next export after the cuts writes the whole file and leaves nothing beside it', async () => {
    const target = join(app.home.home, 'Downloads', 'all.csv');
    expect(await exportTab('All', target)).toEqual([]);
    expect(readFileSync(target).equals(Buffer.from(invoiceCsvText(await exportInvoiceRows('all')), 'utf8'))).toBe(true);
    expect(temporariesBeside(target)).toEqual([]);
  });
});
