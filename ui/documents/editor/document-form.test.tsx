// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows, type SqlValue } from '@/data/database';
import { chooseCustomer, documentEditor, useTimeZone } from '@/test/document-editor';
import { chooseOption } from '@/test/choose';
import { invoiceKind, quoteKind, type DocumentKindUnderTest } from '@/test/document-kinds';
import { freezeDate } from '@/test/frozen-date';
import { failFirstStatement, holdStatements, injectedFailure } from '@/test/injected-failure';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { returnToWindow } from '@/test/window-return';

// The editor that invoices and quotes share, driven through each kind's routes.

const database = useRealDatabase();
useScreenTests(database);

// The new documents' moments fall at different hours of the UTC day than of Johannesburg's: the
// editor's "today" is the UTC date.
useTimeZone('Africa/Johannesburg');

// A business rate other than 15 %, so a blank line's own 15 % shows.
const businessTaxRate = 7.5;
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql('UPDATE business_profile SET default_tax_rate = ?', [businessTaxRate]);
});

type Editor = ReturnType<typeof documentEditor>;

/**
 * A new document as the editor starts it from the business profile (`profile`, at `moment`), what
 * the kind's own fields take (`fill`), one line, and what is stored.
 */
interface Creation {
  profile: { prefixColumn: string; prefix: string; next: number; tax: number };
  /** The number the editor proposes. */
  proposed: string;
  moment: string;
  dates: Record<string, string>;
  fill(editor: Editor): Promise<void>;
  line: { description: string; price: string };
  figures: string[];
  notes: string;
  row: Record<string, SqlValue>;
  lines: Record<string, SqlValue>[];
}

/** A stored document opened in the editor: what it keeps that the editor never writes, the kind's own change, and what is stored. */
interface Editing {
  writeUntouched(id: string): Promise<unknown>;
  change(): Promise<void>;
  row: Record<string, SqlValue>;
}

const kinds = [
  {
    ...invoiceKind,
    // A new invoice has no customer until one is chosen, and is refused without one.
    fillRequired: () => chooseCustomer('Thandi Mokoena'),
    // 00:30 on 6 March in Johannesburg, still 5 March in UTC; due after the business's 14 days.
    creation: {
      profile: { prefixColumn: 'invoice_prefix', prefix: 'INV-', next: 12, tax: 15 },
      proposed: 'INV-0012',
      moment: '2026-03-05T22:30:00.000Z',
      dates: { 'issue-date': '2026-03-05', 'due-date': '2026-03-19' },
      fill: () => chooseCustomer('Thandi Mokoena'),
      line: { description: 'Consulting', price: '200' },
      figures: [
        'Subtotal (excl. VAT)$ 200.00',
        'Discount (0%)$ 0.00',
        'Taxable Amount$ 200.00',
        'VAT$ 30.00',
        'Total$ 230.00',
      ],
      notes: 'Thank you – "baie dankie"',
      row: {
        number: 'INV-0012',
        status: 'draft',
        issue_date: '2026-03-05',
        due_date: '2026-03-19',
        contact_id: 'customer-1',
        currency: 'USD',
        exchange_rate: 1,
      },
      lines: [{ item_description: 'Consulting', unit_price: 200, tax_rate: 15, sort_order: 0 }],
    } satisfies Creation,
    editing: {
      writeUntouched: async () => {},
      change: async () => {},
      row: {},
    } satisfies Editing,
  },
  {
    ...quoteKind,
    fillRequired: async () => {},
    // Valid for 30 days; the business's rate is 0. A later issue date leaves the expiry date as it
    // was, a quote goes without a customer, and a typed number still uses up the proposed one.
    creation: {
      profile: { prefixColumn: 'quote_prefix', prefix: 'QUO-', next: 5, tax: 0 },
      proposed: 'QUO-0005',
      moment: '2026-03-15T12:00:00.000Z',
      dates: { 'issue-date': '2026-03-15', 'expiry-date': '2026-04-14' },
      fill: async ({ input, type }: Editor) => {
        type('issue-date', '2026-03-20');
        expect(input('expiry-date').value).toBe('2026-04-14');
        type('number', 'QUO-SPECIAL');
      },
      line: { description: 'Site visit', price: '250' },
      figures: [
        'Subtotal (excl. VAT)$ 250.00',
        'Discount (0%)$ 0.00',
        'Taxable Amount$ 250.00',
        'VAT$ 0.00',
        'Total$ 250.00',
      ],
      notes: 'Prices hold for "30" days',
      row: {
        number: 'QUO-SPECIAL',
        status: 'draft',
        issue_date: '2026-03-20',
        expiry_date: '2026-04-14',
        contact_id: null,
        currency: 'USD',
        exchange_rate: 1,
        discount_label: 'Discount',
      },
      lines: [{ item_description: 'Site visit', unit_price: 250, tax_rate: 0, sort_order: 0 }],
    } satisfies Creation,
    // As a conversion leaves it: the editor never writes the link, and a new status is saved.
    editing: {
      writeUntouched: (id: string) =>
        executeSql(
          "UPDATE quotes SET converted_to_invoice_id = 'invoice-9', converted_at = '2026-03-01T09:00:00.000Z' WHERE id = ?",
          [id],
        ),
      change: () => chooseOption(screen.getByRole('combobox', { name: 'Status' }), 'invoiced'),
      row: { status: 'invoiced', converted_to_invoice_id: 'invoice-9', converted_at: '2026-03-01T09:00:00.000Z' },
    } satisfies Editing,
  },
];

const counters = () =>
  selectFirstRow<{ invoice: number; quote: number }>(
    'SELECT invoice_next_number AS invoice, quote_next_number AS quote FROM business_profile',
  );

let serial = 0;
const store = (kind: DocumentKindUnderTest, lines = [lineValues()]) => kind.store({ number: `DOC-${++serial}` }, lines);

for (const kind of kinds) {
  describe(`the ${kind.noun} editor`, () => {
    const editor = documentEditor(kind.noun);
    const { input, type, submitButton, lineRows, lineField, saveAndLand } = editor;
    const editRead = new RegExp(`^SELECT \\* FROM ${kind.table} WHERE id = \\?$`);
    const stored = (id: string) => selectFirstRow(`SELECT * FROM ${kind.table} WHERE id = ?`, [id]);
    const storedLines = (id: string) =>
      selectRows(
        `SELECT item_description, quantity, unit_price, tax_rate FROM line_items WHERE ${kind.lineOwner} = ?`,
        [id],
      );
    const counter = () => selectFirstRow(`SELECT ${kind.counter} FROM business_profile`);
    const formSlot = () => document.querySelector(`[data-slot=${kind.noun}-form]`);

    async function openEditor(id: string) {
      const rendered = renderRoute(`/${kind.table}/${id}/edit`);
      const { number } = (await stored(id)) as { number: string };
      await waitFor(() => expect(input('number').value).toBe(number));
      return rendered;
    }

    test(`a new ${kind.noun} starts from the business profile and is created with the next number`, async () => {
      const { creation } = kind;
      const { prefixColumn, prefix, next, tax } = creation.profile;
      await executeSql(
        `UPDATE business_profile SET ${prefixColumn} = ?, ${kind.counter} = ?, payment_terms_days = 14, default_tax_rate = ?, default_currency = 'USD'`,
        [prefix, next, tax],
      );
      try {
        const outcome = spyOnOutcome();
        const before = (await counters())!;
        freezeDate(creation.moment);
        const { router } = renderRoute(`/${kind.table}/new`);
        await waitFor(() => expect(input('number').value).toBe(creation.proposed));
        expect(editor.caption()).toBe(`New ${kind.title}`);
        expect(Object.keys(creation.dates).map((name) => input(name).value)).toEqual(Object.values(creation.dates));
        await waitFor(() => expect(lineRows()).toHaveLength(1));
        expect(lineField(0, 'Tax%').value).toBe(String(tax));
        await creation.fill(editor);
        fireEvent.change(lineField(0, 'Description'), { target: { value: creation.line.description } });
        fireEvent.change(lineField(0, 'Unit Price'), { target: { value: creation.line.price } });
        expect(editor.panelFigures()).toEqual(creation.figures);
        type('notes', creation.notes);

        const id = await saveAndLand(router);
        expect(outcome.success).toHaveBeenCalledWith(`${kind.title} created`);
        expect(await stored(id)).toMatchObject({ ...creation.row, notes: creation.notes });
        expect(
          await selectRows(
            `SELECT item_description, unit_price, tax_rate, sort_order FROM line_items WHERE ${kind.lineOwner} = ?`,
            [id],
          ),
        ).toEqual(creation.lines);
        // The proposed number is used up whatever number was saved; the other kind's counter stays.
        expect(await counters()).toEqual({ ...before, [kind.noun]: next + 1 });
      } finally {
        await executeSql('UPDATE business_profile SET default_tax_rate = ?', [businessTaxRate]);
      }
    });

    test(`a stored ${kind.noun} opens with its figures and saves its edits, leaving the counters`, async () => {
      const outcome = spyOnOutcome();
      const fields = {
        number: 'DOC-EDIT',
        currency: 'EUR',
        exchange_rate: 18.5,
        discount_percent: 10,
        reference: 'Job 7',
      };
      const id = await kind.store(fields, workedLines);
      await kind.editing.writeUntouched(id);
      const before = await counters();
      const { router } = await openEditor(id);
      expect(editor.caption()).toBe('Edit DOC-EDIT');
      expect(input('reference').value).toBe('Job 7');
      expect(lineRows().map((_, row) => lineField(row, 'Description').value)).toEqual(['A', 'B', 'C']);
      // The figures follow the lines once these have been drawn.
      await waitFor(() =>
        expect(editor.panelFigures()).toEqual([
          'Subtotal (excl. VAT)€ 430.00',
          'Discount (10%)−€ 43.00',
          'Taxable Amount€ 387.00',
          'VAT€ 37.80',
          'Total€ 424.80',
        ]),
      );
      type('number', 'DOC-EDIT-A');
      expect(editor.caption()).toBe('Edit DOC-EDIT-A');
      // The document discount is edited in the line editor's box and read by the panel.
      fireEvent.change(screen.getByLabelText('Discount %'), { target: { value: '12.5' } });
      expect(editor.panelFigures()[1]).toBe('Discount (12.5%)−€ 53.75');
      fireEvent.click(within(lineRows()[0]).getByLabelText('Remove line'));
      await kind.editing.change();

      expect(await saveAndLand(router)).toBe(id);
      expect(outcome.success).toHaveBeenCalledWith(`${kind.title} updated`);
      expect(await stored(id)).toMatchObject({
        ...fields,
        number: 'DOC-EDIT-A',
        discount_percent: 12.5,
        ...kind.editing.row,
      });
      // The remaining lines keep their own figures and are numbered from 0 again.
      expect(
        await selectRows(
          `SELECT item_description, is_tax_inclusive, sort_order FROM line_items WHERE ${kind.lineOwner} = ? ORDER BY sort_order`,
          [id],
        ),
      ).toEqual([
        { item_description: 'B', is_tax_inclusive: 1, sort_order: 0 },
        { item_description: 'C', is_tax_inclusive: 0, sort_order: 1 },
      ]);
      expect(await counters()).toEqual(before);
    });

    test(`a save under a number another ${kind.noun} has says so, keeps the input, writes nothing and uses up no number`, async () => {
      const outcome = spyOnOutcome();
      const taken = `TAKEN-"${kind.noun}"`;
      await kind.store({ number: taken });
      const { router } = renderRoute(`/${kind.table}/new`);
      await waitFor(() => expect(lineRows()).toHaveLength(1));
      await kind.fillRequired();
      type('number', taken);
      const before = { counter: await counter(), rows: await selectRows(`SELECT id FROM ${kind.table} ORDER BY id`) };
      const typed = input('number').value;
      fireEvent.change(lineField(0, 'Description'), { target: { value: 'Kept' } });
      fireEvent.click(submitButton());
      await waitFor(() =>
        expect(outcome.error).toHaveBeenCalledWith(`Failed to save ${kind.noun}`, {
          description: `The number ${taken} is already used by another ${kind.noun}.`,
        }),
      );
      expect(outcome.console).toHaveBeenCalled();
      expect(outcome.success).not.toHaveBeenCalled();
      expect(router.state.location.pathname).toBe(`/${kind.table}/new`);
      expect([input('number').value, lineField(0, 'Description').value]).toEqual([typed, 'Kept']);
      expect(submitButton().disabled).toBe(false);
      expect({ counter: await counter(), rows: await selectRows(`SELECT id FROM ${kind.table} ORDER BY id`) }).toEqual(
        before,
      );
    });

    test(`stored without lines, the ${kind.noun} opens with one blank line at 15 %, and saving stores it`, async () => {
      const id = await store(kind, []);
      const { router } = await openEditor(id);
      await waitFor(() => expect(lineRows()).toHaveLength(1));
      expect(lineField(0, 'Tax%').value).toBe('15');
      await saveAndLand(router);
      expect(await storedLines(id)).toEqual([{ item_description: '', quantity: 1, unit_price: 0, tax_rate: 15 }]);
    });

    test.each([
      { stored: 'two lines', lines: [lineValues(), lineValues()], shown: 2 },
      { stored: 'no lines', lines: [], shown: 1 },
    ])(
      `removing every line of the ${kind.noun} stored with $stored saves it without lines`,
      async ({ lines, shown }) => {
        const id = await store(kind, lines);
        const { router } = await openEditor(id);
        await waitFor(() => expect(lineRows()).toHaveLength(shown));
        for (const row of lineRows()) fireEvent.click(within(row).getByLabelText('Remove line'));
        await saveAndLand(router);
        expect(await storedLines(id)).toEqual([]);
      },
    );

    test('"Save Changes" stays disabled, and neither a press nor Enter saves, until the document has loaded', async () => {
      const id = await store(kind);
      const before = await stored(id);
      const release = holdStatements(database, editRead);
      const outcome = spyOnOutcome();
      renderRoute(`/${kind.table}/${id}/edit`);
      expect(submitButton().disabled).toBe(true);
      fireEvent.click(submitButton());
      fireEvent.submit(formSlot()!);
      release();
      await waitFor(() => expect(input('number').value).toBe((before as { number: string }).number));
      expect(submitButton().disabled).toBe(false);
      expect(outcome.success).not.toHaveBeenCalled();
      expect(await stored(id)).toEqual(before);
    });

    test('a re-read that fails after the document has loaded keeps the form and what was typed', async () => {
      const outcome = spyOnOutcome();
      const id = await store(kind, [lineValues({ item_description: 'Stored' })]);
      const { router, queryClient } = await openEditor(id);
      type('number', 'DOC-typed');
      fireEvent.change(lineField(0, 'Description'), { target: { value: 'Typed line' } });

      const met = failFirstStatement(database, editRead);
      // Coming back to the window reads the stale document again, and that read fails.
      await returnToWindow(queryClient, [`${kind.noun}-edit`, id], 'error');
      expect(met()).toBe(true);

      expect(screen.queryByText(`${kind.title} not found`)).toBeNull();
      expect([input('number').value, lineField(0, 'Description').value]).toEqual(['DOC-typed', 'Typed line']);
      await saveAndLand(router);
      expect(outcome.success).toHaveBeenCalledWith(`${kind.title} updated`);
      expect(await stored(id)).toMatchObject({ number: 'DOC-typed' });
      expect((await storedLines(id)).map((line) => line.item_description)).toEqual(['Typed line']);
    });

    test(`a first read that fails says so, not "${kind.title} not found", and offers no form`, async () => {
      const id = await store(kind, []);
      failFirstStatement(database, editRead);
      renderRoute(`/${kind.table}/${id}/edit`);
      expect(await screen.findByText(`The ${kind.noun} could not be loaded: ${injectedFailure}`)).toBeTruthy();
      expect(screen.queryByText(`${kind.title} not found`)).toBeNull();
      expect(formSlot()).toBeNull();
    });

    const notFound = `an id that names no ${kind.noun} (%s) shows "${kind.title} not found" and offers no save`;
    test.each(['no-such-id', "x' OR '1'='1"])(notFound, async (id) => {
      const outcome = spyOnOutcome();
      const before = await selectRows(`SELECT * FROM ${kind.table} ORDER BY id`);
      renderRoute(`/${kind.table}/${encodeURIComponent(id)}/edit`);
      expect(await screen.findByText(`${kind.title} not found`)).toBeTruthy();
      expect(formSlot()).toBeNull();
      expect(screen.queryByRole('button', { name: 'Save Changes' })).toBeNull();
      expect(outcome.success).not.toHaveBeenCalled();
      expect(await selectRows(`SELECT * FROM ${kind.table} ORDER BY id`)).toEqual(before);
    });
  });
}
