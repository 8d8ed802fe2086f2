import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import type { LineItem, Quote } from '@/data/records';
import {
  createSteps,
  refusedByTheDatabase,
  refuseInTheDatabase,
  updateSteps,
  useInjectedFailures,
} from '@/test/injected-failure';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { createQuote, updateQuote } from './quote-writes';

const database = useRealDatabase();
useInjectedFailures(database);
beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

let numbers = 0;
const freshNumber = () => `QUO-T${++numbers}`;

const quoteRow = (id: string) => selectFirstRow<Quote>('SELECT * FROM quotes WHERE id = ?', [id]);
const quoteLines = (id: string) =>
  selectRows<LineItem>('SELECT * FROM line_items WHERE quote_id = ? ORDER BY sort_order', [id]);
// Everything a failed save could have left behind.
const storedState = async () => ({
  profile: await selectFirstRow('SELECT * FROM business_profile'),
  quotes: await selectRows('SELECT * FROM quotes ORDER BY id'),
  lines: await selectRows('SELECT * FROM line_items ORDER BY id'),
});

describe('createQuote', () => {
  test('writes the defaults, no customer, the lines in order and advances the quote counter only', async () => {
    const before = await selectFirstRow<{ quote: number; invoice: number }>(
      'SELECT quote_next_number AS quote, invoice_next_number AS invoice FROM business_profile',
    );
    const header = {
      number: 'QUO-0001',
      issue_date: '2026-03-15',
      expiry_date: '2026-04-14',
      contact_id: null,
      notes: null,
      reference: '',
    };
    const id = await createQuote(header, workedLines, true);

    const row = await quoteRow(id);
    expect(row).toMatchObject({
      number: 'QUO-0001',
      status: 'draft',
      contact_id: null,
      currency: 'ZAR',
      exchange_rate: 1,
      discount_percent: 0,
      discount_label: 'Discount',
      notes: '',
      terms_and_conditions: '',
      reference: '',
      sent_at: null,
      accepted_at: null,
      declined_at: null,
      converted_to_invoice_id: null,
      converted_at: null,
    });
    expect(row!.created_at).toBe(row!.updated_at);
    const lines = await quoteLines(id);
    expect(lines.map((line) => [line.item_description, line.sort_order, line.invoice_id, line.created_at])).toEqual([
      ['A', 0, null, row!.created_at],
      ['B', 1, null, row!.created_at],
      ['C', 2, null, row!.created_at],
    ]);
    expect(
      await selectFirstRow('SELECT quote_next_number AS quote, invoice_next_number AS invoice FROM business_profile'),
    ).toEqual({ quote: before!.quote + 1, invoice: before!.invoice });
  });

  test('a number another quote has, or a status outside the list, is refused and writes nothing', async () => {
    const before = await storedState();
    await expect(createQuote(quoteHeader({ number: 'QUO-0001' }), workedLines, true)).rejects.toMatch(
      /UNIQUE constraint failed: quotes\.number$/,
    );
    await expect(
      createQuote(quoteHeader({ number: freshNumber(), status: 'Won' as Quote['status'] }), [], true),
    ).rejects.toMatch(/CHECK constraint failed/);
    expect(await storedState()).toEqual(before);
  });

  test.each(createSteps('quotes'))(
    'a failure while $step leaves no quote, no lines and the number unused',
    async ({ table, event }) => {
      const before = await storedState();
      await refuseInTheDatabase(table, event);
      await expect(createQuote(quoteHeader({ number: freshNumber() }), workedLines, true)).rejects.toBe(
        refusedByTheDatabase,
      );
      expect(await storedState()).toEqual(before);
    },
  );
});

describe('updateQuote', () => {
  let id = '';
  beforeAll(async () => {
    id = await createQuote(quoteHeader({ number: freshNumber() }), workedLines, false);
    // As a conversion leaves it: the editor never writes these.
    await executeSql(
      "UPDATE quotes SET converted_to_invoice_id = 'invoice-1', converted_at = '2026-03-15T12:00:00.000Z' WHERE id = ?",
      [id],
    );
  });

  test('writes the header as given, renumbers the remaining lines from 0 and keeps the conversion link', async () => {
    const before = { row: await quoteRow(id), counter: (await storedState()).profile };
    const header = quoteHeader({
      number: freshNumber(),
      status: 'accepted',
      contact_id: null,
      discount_percent: 5,
      notes: `O'Neil "quoted"`,
    });
    const [, second, third] = workedLines;
    await updateQuote(id, header, [third, second]);

    const row = await quoteRow(id);
    expect(row).toEqual({ ...before.row, ...header, updated_at: expect.any(String) });
    expect(row!.updated_at > before.row!.updated_at).toBe(true);
    expect((await quoteLines(id)).map((line) => [line.item_description, line.sort_order, line.created_at])).toEqual([
      ['C', 0, row!.updated_at],
      ['B', 1, row!.updated_at],
    ]);
    expect((await storedState()).profile).toEqual(before.counter);
  });

  test('an empty list deletes every line', async () => {
    await updateQuote(id, quoteHeader({ number: freshNumber() }), []);
    expect(await quoteLines(id)).toEqual([]);
  });

  test.each(updateSteps('quotes'))(
    'a failure while $step leaves the previous header and lines exactly as they were',
    async ({ table, event }) => {
      await updateQuote(id, quoteHeader({ number: freshNumber(), notes: 'before' }), workedLines);
      const before = await storedState();

      await refuseInTheDatabase(table, event);
      const header = quoteHeader({
        number: freshNumber(),
        status: 'declined',
        contact_id: null,
        discount_percent: 25,
        notes: 'after',
      });
      await expect(updateQuote(id, header, [lineValues({ item_description: 'New' })])).rejects.toBe(
        refusedByTheDatabase,
      );

      expect(await storedState()).toEqual(before);
    },
  );

  test('a line that breaks a constraint keeps the quote and its previous lines', async () => {
    await updateQuote(id, quoteHeader({ number: freshNumber() }), workedLines);
    const before = await storedState();
    const lines = [lineValues(), lineValues({ quantity: Number.NaN })];
    await expect(updateQuote(id, quoteHeader({ number: freshNumber() }), lines)).rejects.toMatch(
      /NOT NULL constraint failed: line_items\.quantity$/,
    );
    expect(await storedState()).toEqual(before);
  });
});
