// The program killed (SIGKILL) inside each write operation and started again on the same file:
// every document is wholly as it was or wholly as written (header, lines, the quote's mark, the
// counters), each counter stays above every number it has given, and SQLite finds the file sound.
// The operations are the interface's own data functions, whose commands go through the page bridge
// of the running program. The test target stops inside the write at a moment asked for in advance
// (--hold-wal-write) and says so, and the kill comes then: once the committing frame of the
// write-ahead log is written, and before its first frame, its middle frame and its committing frame.

import { createHash } from 'node:crypto';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { afterAll, beforeAll, expect, test } from 'vitest';

import { setInvokeTransport } from '@/data/bridge';
import { resetAllData } from '@/data/data-reset';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import { documentNumber } from '@/documents/data/document-number';
import type { LineValues } from '@/documents/lines/line-items';
import { getNextInvoiceNumber } from '@/invoices/invoice-data';
import { createInvoice, updateInvoice } from '@/invoices/invoice-writes';
import { convertQuoteToInvoice } from '@/quotes/quote-conversion';
import { getNextQuoteNumber } from '@/quotes/quote-data';
import { createQuote, updateQuote } from '@/quotes/quote-writes';
import { invoiceKind, quoteKind, type DocumentKindUnderTest } from '@/test/document-kinds';
import { insertCustomer, invoiceHeader, lineValues } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';

import { App, freshHome, useDisplay, waitUntil, withTimeout, type Home } from './harness';

const kBookInvoices = 20_000;

const display = useDisplay();
let home: Home | undefined;
let app: App | undefined;

const running = () => {
  if (!app) throw new Error('the program is not running');
  return app;
};

const holdRequest = () => join(home!.root, 'wal-hold');
const holdReport = () => `${holdRequest()}.held`;

async function startProgram(): Promise<void> {
  app = await App.start(display, { home, args: [`--hold-wal-write=${holdRequest()}`] });
  await app.waitForInterface();
}

beforeAll(async () => {
  home = freshHome();
  await startProgram();
  setInvokeTransport(async (command, args) => {
    const outcome = await running().invoke(command, args as object);
    if (!outcome.ok) throw outcome.error;
    return outcome.value;
  });
  await insertCustomer('customer-1', 'Thandi Mokoena');
});

afterAll(async () => {
  setInvokeTransport(null);
  await app?.stop();
});

/**
 * Starts the write with the program asked to stop inside it at `hold` ("frame <n>", "commit" or
 * "committed"), kills it there and starts it again on the same file. Answers the frame of the
 * write-ahead log at which it stopped.
 */
async function killInside(write: () => Promise<unknown>, hold: string): Promise<number> {
  rmSync(holdReport(), { force: true });
  writeFileSync(holdRequest(), `${hold}\n`);
  running().programPid(); // found now, so that the kill below lands at once
  let answered = false;
  const settled = write().then(
    () => void (answered = true),
    () => void (answered = true),
  );
  const report = await waitUntil(
    () => (existsSync(holdReport()) ? readFileSync(holdReport(), 'utf8') : answered ? '' : undefined),
    60_000,
    `the program to stop at ${hold}`,
  );
  if (!report) {
    rmSync(holdRequest(), { force: true });
    throw new Error(`the write answered without stopping at ${hold}`);
  }
  await running().kill();
  app = undefined;
  await withTimeout(settled, 30_000, 'the cut-off write to settle');
  await startProgram();
  return Number(/ at frame (\d+)/.exec(report)![1]);
}

const lines = (count: number, label: string): LineValues[] =>
  Array.from({ length: count }, (_, index) =>
    lineValues({ item_description: `${label} line ${index}`, quantity: (index % 7) + 1, unit_price: 10 + index }),
  );

/** A list of lines told apart by its descriptions in order, short enough to read in a failure. */
const summary = (descriptions: readonly string[]) => ({
  count: descriptions.length,
  digest: createHash('sha1').update(descriptions.join('\n')).digest('hex').slice(0, 12),
});
const described = (items: readonly LineValues[]) => summary(items.map((line) => line.item_description));

async function storedLines(owner: 'invoice_id' | 'quote_id', id: string | null | undefined) {
  const rows = await selectRows<{ text: string }>(
    `SELECT item_description AS text FROM line_items WHERE ${owner} = ? ORDER BY sort_order`,
    [id ?? null],
  );
  return summary(rows.map((row) => row.text));
}

const counters = async () =>
  (await selectFirstRow<{ invoice: number; quote: number }>(
    'SELECT invoice_next_number AS invoice, quote_next_number AS quote FROM business_profile',
  ))!;

/** The file is sound, and no counter would give a number again that a document of its prefix has. */
async function expectSoundBook(): Promise<void> {
  expect(await selectRows('PRAGMA integrity_check')).toEqual([{ integrity_check: 'ok' }]);
  const highest = (table: string, prefix: string) =>
    `(SELECT MAX(CAST(substr(number, length(${prefix}) + 1) AS INTEGER)) FROM ${table} ` +
    `WHERE substr(number, 1, length(${prefix})) = ${prefix})`;
  const [book] = await selectRows<Record<string, number | null>>(
    `SELECT invoice_next_number AS invoice, ${highest('invoices', 'p.invoice_prefix')} AS highestInvoice, ` +
      `quote_next_number AS quote, ${highest('quotes', 'p.quote_prefix')} AS highestQuote FROM business_profile p`,
  );
  expect(book.invoice).toBeGreaterThan(book.highestInvoice ?? 0);
  expect(book.quote).toBeGreaterThan(book.highestQuote ?? 0);
}

/** One run of an operation: the write, and the stored state before and after it as `read` gives it. */
interface Run {
  write: () => Promise<unknown>;
  read: () => Promise<unknown>;
  before: unknown;
  after: unknown;
}

interface Operation {
  name: string;
  prepare: () => Promise<Run>;
}

/** Invoices and quotes as these writes store them: the fixture header, using up the next number. */
interface StoredKind extends Pick<DocumentKindUnderTest, 'noun' | 'table' | 'lineOwner'> {
  nextNumber(): Promise<{ number: string; next: number }>;
  create(
    fields: { number: string; status?: 'draft' | 'sent'; notes?: string },
    items: readonly LineValues[],
  ): Promise<string>;
  update(id: string, fields: { number: string; notes: string }, items: readonly LineValues[]): Promise<void>;
}

const invoices: StoredKind = {
  ...invoiceKind,
  nextNumber: getNextInvoiceNumber,
  create: (fields, items) => createInvoice(invoiceHeader(fields), items, true),
  update: (id, fields, items) => updateInvoice(id, invoiceHeader(fields), items),
};

const quotes: StoredKind = {
  ...quoteKind,
  nextNumber: getNextQuoteNumber,
  create: (fields, items) => createQuote(quoteHeader(fields), items, true),
  update: (id, fields, items) => updateQuote(id, quoteHeader(fields), items),
};

async function creating(kind: StoredKind, count: number, status: 'draft' | 'sent'): Promise<Run> {
  const { number, next } = await kind.nextNumber();
  const items = lines(count, number);
  const read = async () => {
    const row = await selectFirstRow<{ id: string; status: string }>(
      `SELECT id, status FROM ${kind.table} WHERE number = ?`,
      [number],
    );
    return {
      counter: (await counters())[kind.noun],
      status: row?.status ?? null,
      lines: await storedLines(kind.lineOwner, row?.id),
    };
  };
  return {
    write: () => kind.create({ number, status }, items),
    read,
    before: { counter: next, status: null, lines: summary([]) },
    after: { counter: next + 1, status, lines: described(items) },
  };
}

// Each kind's large document is made once and rewritten by every run.
const largeDocuments = new Map<StoredKind, string>();

async function updating(kind: StoredKind, count: number): Promise<Run> {
  if (!largeDocuments.has(kind)) {
    const { number } = await kind.nextNumber();
    largeDocuments.set(kind, await kind.create({ number, notes: 'version 0' }, lines(count, 'version 0')));
  }
  const id = largeDocuments.get(kind)!;
  const stored = (await selectFirstRow<{ number: string; notes: string }>(
    `SELECT number, notes FROM ${kind.table} WHERE id = ?`,
    [id],
  ))!;
  const version = Number(stored.notes.split(' ')[1]);
  const counter = (await counters())[kind.noun];
  const state = (at: number) => ({ counter, notes: `version ${at}`, lines: described(lines(count, `version ${at}`)) });
  return {
    write: () =>
      kind.update(
        id,
        { number: stored.number, notes: `version ${version + 1}` },
        lines(count, `version ${version + 1}`),
      ),
    read: async () => ({
      counter: (await counters())[kind.noun],
      notes: (await selectFirstRow<{ notes: string }>(`SELECT notes FROM ${kind.table} WHERE id = ?`, [id]))!.notes,
      lines: await storedLines(kind.lineOwner, id),
    }),
    before: state(version),
    after: state(version + 1),
  };
}

const operations: Operation[] = [
  { name: 'creating an invoice of 1,500 lines', prepare: () => creating(invoices, 1500, 'draft') },
  { name: 'updating an invoice of 2,000 lines', prepare: () => updating(invoices, 2000) },
  { name: 'creating a quote of 500 lines', prepare: () => creating(quotes, 500, 'sent') },
  { name: 'updating a quote of 1,500 lines', prepare: () => updating(quotes, 1500) },
  {
    name: 'converting a quote of 500 lines',
    async prepare() {
      const { number } = await getNextQuoteNumber();
      const items = lines(500, number);
      const quoteId = await createQuote(quoteHeader({ number, status: 'accepted' }), items, true);
      const { invoice: counter } = await counters();
      const read = async () => {
        const quote = (await selectFirstRow<{ status: string; converted_to_invoice_id: string | null }>(
          'SELECT status, converted_to_invoice_id FROM quotes WHERE id = ?',
          [quoteId],
        ))!;
        const invoices = await selectRows<{ id: string; number: string }>(
          'SELECT id, number FROM invoices WHERE converted_from_quote_id = ?',
          [quoteId],
        );
        return {
          counter: (await counters()).invoice,
          quote: quote.status,
          linkedTo:
            invoices.find((invoice) => invoice.id === quote.converted_to_invoice_id)?.number ??
            quote.converted_to_invoice_id,
          invoices: invoices.map((invoice) => invoice.number),
          lines: await storedLines('invoice_id', invoices[0]?.id),
        };
      };
      const invoiceNumber = documentNumber('INV-', counter);
      return {
        write: () => convertQuoteToInvoice(quoteId),
        read,
        before: { counter, quote: 'accepted', linkedTo: null, invoices: [], lines: summary([]) },
        after: {
          counter: counter + 1,
          quote: 'invoiced',
          linkedTo: invoiceNumber,
          invoices: [invoiceNumber],
          lines: described(items),
        },
      };
    },
  },
  {
    name: `resetting a book of ${kBookInvoices.toLocaleString('en')} invoices`,
    async prepare() {
      if (Number((await bookState()).invoices) < kBookInvoices) await fillBook();
      const before = await bookState();
      return {
        write: resetAllData,
        read: bookState,
        before,
        after: {
          payments: 0,
          line_items: 0,
          invoices: 0,
          quotes: 0,
          purchase_orders: 0,
          expenses: 0,
          contacts: 0,
          products: 0,
          counters: '1 1 1',
        },
      };
    },
  },
];

const bookTables = [
  'payments',
  'line_items',
  'invoices',
  'quotes',
  'purchase_orders',
  'expenses',
  'contacts',
  'products',
];

async function bookState(): Promise<Record<string, number | string>> {
  const [row] = await selectRows<Record<string, number | string>>(
    `SELECT ${bookTables.map((table) => `(SELECT COUNT(*) FROM ${table}) AS ${table}`).join(', ')}, ` +
      "(SELECT invoice_next_number || ' ' || quote_next_number || ' ' || purchase_order_next_number FROM business_profile) AS counters",
  );
  return row;
}

/** Customers, invoices of five lines with a payment each, and a product, in one text. */
async function fillBook(): Promise<void> {
  const numbers = (count: number) =>
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count}) `;
  await executeSql(
    [
      `${numbers(200)}INSERT INTO contacts (id, display_name, role, created_at, updated_at) SELECT 'c-' || i, 'Customer ' || i, 'client', 'then', 'then' FROM n`,
      "INSERT INTO products (id, name, created_at, updated_at) VALUES ('p-1', 'Tile kit', 'then', 'then')",
      `${numbers(kBookInvoices)}INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) ` +
        "SELECT 'i-' || i, 'OLD-' || i, '2025-01-01', '2025-02-01', 'c-' || (i % 200 + 1), 'then', 'then' FROM n",
      `${numbers(kBookInvoices * 5)}INSERT INTO line_items (id, invoice_id, product_id, item_description, sort_order, created_at) ` +
        "SELECT 'l-' || i, 'i-' || ((i - 1) / 5 + 1), 'p-1', 'Bulk line', (i - 1) % 5, 'then' FROM n",
      `${numbers(kBookInvoices)}INSERT INTO payments (id, invoice_id, amount, date, created_at) SELECT 'pay-' || i, 'i-' || i, 10, '2025-01-15', 'then' FROM n`,
    ].join(';\n'),
  );
}

test.each(operations)(
  '$name, killed inside its write, is wholly done or not at all',
  async ({ prepare }) => {
    // Killed once its commit is written, before it has answered: the write is done. That run also
    // tells how many frames the write takes, for a cut in its middle.
    const committed = await prepare();
    const frames = await killInside(committed.write, 'committed');
    expect(await committed.read(), 'killed once committed').toEqual(committed.after);
    await expectSoundBook();

    for (const hold of ['frame 1', `frame ${Math.ceil(frames / 2)}`, 'commit']) {
      const run = await prepare();
      await killInside(run.write, hold);
      expect(await run.read(), `killed before ${hold} of ${frames} frames`).toEqual(run.before);
      await expectSoundBook();
    }
  },
  240_000,
);
