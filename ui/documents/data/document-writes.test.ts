import { beforeAll, describe, expect, test } from 'vitest';
import { selectFirstRow, selectRows } from '@/data/database';
import type { LineItem, Quote } from '@/data/records';
import {
  createSteps,
  recordCommands,
  refusedByTheDatabase,
  refuseInTheDatabase,
  updateSteps,
  useInjectedFailures,
  writesSent,
} from '@/test/injected-failure';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { createDocument, updateDocument, type DocumentKind } from './document-writes';

// The steps are the same for every kind of document; quotes show that the table, the lines' owner
// column and the counter come from the kind, and that a document may have no customer.
interface QuoteFields {
  number: string;
  status: string;
  issue_date: string;
  expiry_date: string;
  contact_id: string | null;
  discount_percent: number;
  notes: string;
}

const quoteKind: DocumentKind<keyof QuoteFields> = {
  table: 'quotes',
  lineOwner: 'quote_id',
  counter: 'quote_next_number',
  headerColumns: ['number', 'status', 'issue_date', 'expiry_date', 'contact_id', 'discount_percent', 'notes'],
  createDefaults: { status: 'draft', discount_percent: 0, notes: '' },
};

const database = useRealDatabase();
useInjectedFailures(database);
beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

let numbers = 0;
const quoteFields = (fields: Partial<QuoteFields> = {}): QuoteFields => ({
  number: `QUO-T${++numbers}`,
  status: 'sent',
  issue_date: '2026-03-15',
  expiry_date: '2026-04-14',
  contact_id: 'customer-1',
  discount_percent: 0,
  notes: '',
  ...fields,
});

const quoteRow = (id: string) => selectFirstRow<Quote>('SELECT * FROM quotes WHERE id = ?', [id]);
const quoteLines = (id: string) =>
  selectRows<LineItem>('SELECT * FROM line_items WHERE quote_id = ? ORDER BY sort_order', [id]);
const counters = () =>
  selectFirstRow<{ invoice: number; quote: number }>(
    'SELECT invoice_next_number AS invoice, quote_next_number AS quote FROM business_profile',
  );
const totals = async () => ({
  counters: await counters(),
  quotes: await selectRows('SELECT id FROM quotes'),
  lines: await selectRows('SELECT id FROM line_items'),
});

describe('createDocument', () => {
  test("writes the kind's table, its lines under the owner column in order, and its own counter", async () => {
    const before = await counters();
    const header = {
      number: 'QUO-0001',
      issue_date: '2026-03-15',
      expiry_date: '2026-04-14',
      contact_id: null,
      notes: null,
    };
    const id = await createDocument(quoteKind, header, workedLines, true);

    expect(await quoteRow(id)).toMatchObject({
      id,
      number: 'QUO-0001',
      status: 'draft',
      contact_id: null,
      notes: '',
      discount_percent: 0,
    });
    const lines = await quoteLines(id);
    expect(lines.map((line) => [line.item_description, line.sort_order, line.invoice_id])).toEqual([
      ['A', 0, null],
      ['B', 1, null],
      ['C', 2, null],
    ]);
    expect(await counters()).toEqual({ invoice: before!.invoice, quote: before!.quote + 1 });
  });

  test('sends the row, the counter and the lines as one text, every value in order', async () => {
    const sent = recordCommands(database);
    await createDocument(quoteKind, quoteFields(), workedLines, true);
    expect(writesSent(sent)).toEqual([
      {
        statements: ['INSERT INTO quotes', 'UPDATE business_profile SET', 'INSERT INTO line_items'],
        values: 10 + 1 + 3 * 12,
      },
    ]);
  });

  test.each(createSteps('quotes'))(
    'a failure while $step leaves no document, no lines and no used number',
    async ({ table, event }) => {
      const before = await totals();
      await refuseInTheDatabase(table, event);
      await expect(createDocument(quoteKind, quoteFields(), workedLines, true)).rejects.toBe(refusedByTheDatabase);
      expect(await totals()).toEqual(before);
    },
  );
});

describe('updateDocument', () => {
  let id = '';
  beforeAll(async () => {
    id = await createDocument(quoteKind, quoteFields(), workedLines, false);
  });

  test('writes the header as given and replaces every line', async () => {
    const header = quoteFields({
      status: 'accepted',
      contact_id: null,
      discount_percent: 10,
      notes: `O'Neil "quoted"`,
    });
    await updateDocument(quoteKind, id, header, [lineValues({ item_description: 'Only line' })]);
    const row = await quoteRow(id);
    expect(row).toMatchObject(header);
    expect((await quoteLines(id)).map((line) => [line.item_description, line.sort_order, line.created_at])).toEqual([
      ['Only line', 0, row!.updated_at],
    ]);
  });

  test("sends the header, the old lines' delete and the new lines as one text, every value in order", async () => {
    const sent = recordCommands(database);
    await updateDocument(quoteKind, id, quoteFields(), workedLines);
    expect(writesSent(sent)).toEqual([
      {
        statements: ['UPDATE quotes SET', 'DELETE FROM line_items', 'INSERT INTO line_items'],
        values: 7 + 2 + 1 + 3 * 12,
      },
    ]);
  });

  // Refused everywhere, the old lines' delete would also have refused any undo of the new lines.
  test.each(updateSteps('quotes'))(
    'a failure while $step leaves the previous header and lines',
    async ({ table, event }) => {
      await updateDocument(quoteKind, id, quoteFields({ notes: 'before' }), workedLines);
      const before = { row: await quoteRow(id), lines: await quoteLines(id), all: await totals() };

      await refuseInTheDatabase(table, event);
      const header = quoteFields({ status: 'declined', contact_id: null, discount_percent: 25, notes: 'after' });
      const lines = [lineValues({ item_description: 'New' })];
      await expect(updateDocument(quoteKind, id, header, lines)).rejects.toBe(refusedByTheDatabase);

      expect({ row: await quoteRow(id), lines: await quoteLines(id), all: await totals() }).toEqual(before);
    },
  );
});
