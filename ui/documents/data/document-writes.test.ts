import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import type { LineItem } from '@/data/records';
import type { LineValues } from '@/documents/lines/line-items';
import { createInvoice, markInvoicePaid, updateInvoice } from '@/invoices/invoice-writes';
import { createQuote, updateQuote } from '@/quotes/quote-writes';
import { invoiceKind, quoteKind, type DocumentKindUnderTest } from '@/test/document-kinds';
import {
  createSteps,
  recordCommands,
  refusedByTheDatabase,
  refuseInTheDatabase,
  updateSteps,
  useInjectedFailures,
  writesSent,
} from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';

// Invoices and quotes are written by the same steps; each kind's table, lines' owner column and
// counter come from the kind.

const database = useRealDatabase();
useInjectedFailures(database);
beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

/** Header fields both kinds have, over the fixture header; a status may be one the kind refuses. */
interface Fields {
  number: string;
  status?: string;
  contact_id?: string | null;
  discount_percent?: number;
  discount_label?: string;
  notes?: string;
}

interface WrittenKind extends Pick<DocumentKindUnderTest, 'noun' | 'table' | 'lineOwner' | 'counter'> {
  header(fields: Fields): object;
  create(fields: Fields, lines: readonly LineValues[], incrementNumber: boolean): Promise<string>;
  update(id: string, fields: Fields, lines: readonly LineValues[]): Promise<void>;
  /** A create that names only what has no default, and leaves the notes null. */
  createBare(lines: readonly LineValues[]): Promise<string>;
  /** What the bare create stores beyond the defaults both kinds share. */
  bareRow: Record<string, unknown>;
  /** How many header fields the editor saves. */
  headerFields: number;
  /** A status of the kind's own other than the fixture's. */
  otherStatus: string;
  /** Fields an update writes beyond those both kinds share. */
  updated: Partial<Fields>;
  /** Sets what the editor never writes, which an update leaves. */
  writeUntouched(id: string): Promise<unknown>;
}

/** The kind's create and update of its fixture header with `fields`. */
function overFixture<Header extends object>(
  header: (fields: Partial<Header>) => Header,
  create: (header: Header, lines: readonly LineValues[], incrementNumber: boolean) => Promise<string>,
  update: (id: string, header: Header, lines: readonly LineValues[]) => Promise<void>,
): Pick<WrittenKind, 'header' | 'create' | 'update'> {
  // The status is the only field whose type may differ: a refused one is written on purpose.
  const full = (fields: Fields) => header(fields as unknown as Partial<Header>);
  return {
    header: full,
    create: (fields, lines, incrementNumber) => create(full(fields), lines, incrementNumber),
    update: (id, fields, lines) => update(id, full(fields), lines),
  };
}

const kinds: WrittenKind[] = [
  {
    ...invoiceKind,
    ...overFixture(invoiceHeader, createInvoice, updateInvoice),
    createBare: (lines) =>
      createInvoice(
        { number: 'INV-0001', issue_date: '2026-03-05', due_date: '2026-04-04', contact_id: 'customer-1', notes: null },
        lines,
        true,
      ),
    bareRow: { number: 'INV-0001', contact_id: 'customer-1', po_number: '', paid_at: null },
    headerFields: 13,
    otherStatus: 'overdue',
    updated: { status: 'sent' },
    // Marked paid: the update keeps paid_at.
    writeUntouched: markInvoicePaid,
  },
  {
    ...quoteKind,
    ...overFixture(quoteHeader, createQuote, updateQuote),
    // A quote may have no customer.
    createBare: (lines) =>
      createQuote(
        { number: 'QUO-0001', issue_date: '2026-03-15', expiry_date: '2026-04-14', contact_id: null, notes: null },
        lines,
        true,
      ),
    bareRow: {
      number: 'QUO-0001',
      contact_id: null,
      sent_at: null,
      accepted_at: null,
      declined_at: null,
      converted_to_invoice_id: null,
      converted_at: null,
    },
    headerFields: 12,
    otherStatus: 'declined',
    updated: { status: 'accepted', contact_id: null },
    // As a conversion leaves it: the update keeps the link.
    writeUntouched: (id) =>
      executeSql(
        "UPDATE quotes SET converted_to_invoice_id = 'invoice-1', converted_at = '2026-03-15T12:00:00.000Z' WHERE id = ?",
        [id],
      ),
  },
];

/** What a create stores for the header values both kinds share, when they are null or absent. */
const sharedDefaults = {
  status: 'draft',
  currency: 'ZAR',
  exchange_rate: 1,
  discount_percent: 0,
  discount_label: 'Discount',
  notes: '',
  terms_and_conditions: '',
  reference: '',
};

const isoTimestamp = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;
let numbers = 0;
const freshNumber = () => `T-${++numbers}`;

const counters = async () =>
  (await selectFirstRow<{ invoice: number; quote: number }>(
    'SELECT invoice_next_number AS invoice, quote_next_number AS quote FROM business_profile',
  ))!;
// Everything a failed save could have left behind.
const storedState = async () => ({
  profile: await selectFirstRow('SELECT * FROM business_profile'),
  invoices: await selectRows('SELECT * FROM invoices ORDER BY id'),
  quotes: await selectRows('SELECT * FROM quotes ORDER BY id'),
  lines: await selectRows('SELECT * FROM line_items ORDER BY id'),
});

for (const kind of kinds) {
  const stored = (id: string) =>
    selectFirstRow<{ created_at: string; updated_at: string }>(`SELECT * FROM ${kind.table} WHERE id = ?`, [id]);
  const storedLines = (id: string) =>
    selectRows<LineItem>(`SELECT * FROM line_items WHERE ${kind.lineOwner} = ? ORDER BY sort_order`, [id]);

  describe(`creating: ${kind.noun}`, () => {
    test(`writes the row with its defaults, the lines in order under ${kind.lineOwner} and its own counter, all at one moment`, async () => {
      const before = await counters();
      const id = await kind.createBare(workedLines);

      const row = await stored(id);
      expect(row).toMatchObject({ id, ...sharedDefaults, ...kind.bareRow });
      const lines = await storedLines(id);
      expect(
        lines.map((line) => [
          line.item_description,
          line.sort_order,
          line.is_tax_inclusive,
          line.invoice_id,
          line.quote_id,
        ]),
      ).toEqual(
        [
          ['A', 0, 0],
          ['B', 1, 1],
          ['C', 2, 0],
        ].map((line) => [...line, ...(kind.lineOwner === 'invoice_id' ? [id, null] : [null, id])]),
      );
      expect(await counters()).toEqual({ ...before, [kind.noun]: before[kind.noun] + 1 });
      const profile = await selectFirstRow<{ updated_at: string }>('SELECT updated_at FROM business_profile');
      const stamps = [row!.created_at, row!.updated_at, profile!.updated_at, ...lines.map((line) => line.created_at)];
      expect(new Set(stamps)).toEqual(new Set([row!.created_at]));
      expect(row!.created_at).toMatch(isoTimestamp);
    });

    test(`without lines and without advancing, it writes the ${kind.noun} alone`, async () => {
      const before = await counters();
      const id = await kind.create({ number: freshNumber(), status: kind.otherStatus, discount_percent: 0 }, [], false);
      expect(await stored(id)).toMatchObject({ status: kind.otherStatus, discount_percent: 0 });
      expect(await storedLines(id)).toEqual([]);
      expect(await counters()).toEqual(before);
    });

    test('sends the row, the counter and the lines as one text, every value in order', async () => {
      const sent = recordCommands(database);
      await kind.create({ number: freshNumber() }, workedLines, true);
      expect(writesSent(sent)).toEqual([
        {
          statements: [`INSERT INTO ${kind.table}`, 'UPDATE business_profile SET', 'INSERT INTO line_items'],
          values: kind.headerFields + 3 + 1 + 3 * 12,
        },
      ]);
    });

    test.each([
      {
        what: 'a line that breaks a constraint',
        fields: () => ({ number: freshNumber() }),
        lines: [lineValues(), lineValues({ quantity: Number.NaN })],
        error: /^error returned from database: \(code: 1299\) NOT NULL constraint failed: line_items\.quantity$/,
      },
      {
        what: 'a line naming a missing product',
        fields: () => ({ number: freshNumber() }),
        lines: [lineValues({ product_id: 'no-such-product' })],
        error: /^error returned from database: \(code: 787\) FOREIGN KEY constraint failed$/,
      },
      {
        what: `a number another ${kind.noun} has`,
        fields: () => ({ number: kind.bareRow.number as string }),
        lines: workedLines,
        error: new RegExp(
          `^error returned from database: \\(code: 2067\\) UNIQUE constraint failed: ${kind.table}\\.number$`,
        ),
      },
      {
        what: 'a status outside the list',
        fields: () => ({ number: freshNumber(), status: 'Won' }),
        lines: [],
        error: /^error returned from database: \(code: 275\) CHECK constraint failed: status IN \(/,
      },
    ])(`failing on $what leaves no ${kind.noun}, no lines and the number unused`, async ({ fields, lines, error }) => {
      const before = await storedState();
      await expect(kind.create(fields(), lines, true)).rejects.toMatch(error);
      expect(await storedState()).toEqual(before);
    });

    test.each(createSteps(kind.table))(
      `a failure while $step leaves no ${kind.noun}, no lines and the number unused`,
      async ({ table, event }) => {
        const before = await storedState();
        await refuseInTheDatabase(database, table, event);
        await expect(kind.create({ number: freshNumber() }, workedLines, true)).rejects.toBe(refusedByTheDatabase);
        expect(await storedState()).toEqual(before);
      },
    );
  });

  describe(`updating: ${kind.noun}`, () => {
    let id = '';
    beforeAll(async () => {
      id = await kind.create({ number: freshNumber() }, workedLines, false);
      await kind.writeUntouched(id);
    });

    test('writes the header as given, renumbers the lines from 0, and leaves what the editor never writes, created_at and the counters', async () => {
      const before = { row: await stored(id), profile: (await storedState()).profile };
      const fields = {
        number: freshNumber(),
        discount_percent: 10,
        discount_label: '',
        notes: `O'Neil "quoted"`,
        ...kind.updated,
      };
      const [, second, third] = workedLines;
      await kind.update(id, fields, [third, second]);

      const row = await stored(id);
      expect(row).toEqual({ ...before.row, ...kind.header(fields), updated_at: expect.stringMatching(isoTimestamp) });
      expect(row!.updated_at > before.row!.updated_at).toBe(true);
      expect(
        (await storedLines(id)).map((line) => [line.item_description, line.quantity, line.sort_order, line.created_at]),
      ).toEqual([
        ['C', 3, 0, row!.updated_at],
        ['B', 1, 1, row!.updated_at],
      ]);
      expect((await storedState()).profile).toEqual(before.profile);
    });

    test('an empty list deletes every line', async () => {
      await kind.update(id, { number: freshNumber() }, []);
      expect(await storedLines(id)).toEqual([]);
    });

    test("sends the header, the old lines' delete and the new lines as one text, every value in order", async () => {
      const sent = recordCommands(database);
      await kind.update(id, { number: freshNumber() }, workedLines);
      expect(writesSent(sent)).toEqual([
        {
          statements: [`UPDATE ${kind.table} SET`, 'DELETE FROM line_items', 'INSERT INTO line_items'],
          values: kind.headerFields + 2 + 1 + 3 * 12,
        },
      ]);
    });

    test.each([
      {
        what: 'new lines that break a constraint',
        fields: () => ({ number: freshNumber(), notes: 'lost?' }),
        lines: [lineValues(), lineValues({ unit_price: Number.NaN })],
        error: /NOT NULL constraint failed: line_items\.unit_price$/,
      },
      {
        what: 'a line without a quantity',
        fields: () => ({ number: freshNumber() }),
        lines: [lineValues(), lineValues({ quantity: Number.NaN })],
        error: /NOT NULL constraint failed: line_items\.quantity$/,
      },
      {
        what: 'a header that breaks a constraint',
        fields: () => ({ number: kind.bareRow.number as string }),
        lines: [lineValues({ item_description: 'New' })],
        error: new RegExp(`UNIQUE constraint failed: ${kind.table}\\.number$`),
      },
      {
        what: 'a status outside the list',
        fields: () => ({ number: freshNumber(), status: 'Paid' }),
        lines: [],
        error: /CHECK constraint failed/,
      },
    ])(
      `failing on $what keeps the ${kind.noun} and its previous lines as they were`,
      async ({ fields, lines, error }) => {
        await kind.update(id, { number: freshNumber() }, workedLines);
        const before = await storedState();

        await expect(kind.update(id, fields(), lines)).rejects.toMatch(error);

        expect(await storedState()).toEqual(before);
      },
    );

    // Refused everywhere, the old lines' delete would also have refused any undo of the new lines.
    test.each(updateSteps(kind.table))(
      'a failure while $step leaves the previous header and lines exactly as they were',
      async ({ table, event }) => {
        await kind.update(id, { number: freshNumber(), notes: 'before' }, workedLines);
        const before = await storedState();

        await refuseInTheDatabase(database, table, event);
        const fields = {
          ...kind.updated,
          number: freshNumber(),
          status: kind.otherStatus,
          discount_percent: 25,
          notes: 'after',
        };
        await expect(kind.update(id, fields, [lineValues({ item_description: 'New' })])).rejects.toBe(
          refusedByTheDatabase,
        );

        expect(await storedState()).toEqual(before);
      },
    );
  });
}
