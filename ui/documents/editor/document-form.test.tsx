// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import { documentEditor } from '@/test/document-editor';
import { invoiceKind, quoteKind, type DocumentKindUnderTest } from '@/test/document-kinds';
import { failFirstStatement, holdStatements, injectedFailure } from '@/test/injected-failure';
import { insertCustomer, lineValues } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { returnToWindow } from '@/test/window-return';

// The editor that invoices and quotes share, driven through each kind's routes.

const database = useRealDatabase();
useScreenTests(database);

// A business rate other than 15 %, so a blank line's own 15 % shows.
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql('UPDATE business_profile SET default_tax_rate = 7.5');
});

const kinds = [
  // A new invoice has no customer until one is chosen.
  { ...invoiceKind, refusal: 'without a customer', refuse: async () => {} },
  {
    ...quoteKind,
    refusal: 'under a number another quote has',
    refuse: async (type: (name: string, value: string) => void) => {
      await quoteKind.store({ number: 'QUO-TAKEN' });
      type('number', 'QUO-TAKEN');
    },
  },
];

let serial = 0;
const store = (kind: DocumentKindUnderTest, lines = [lineValues()]) => kind.store({ number: `DOC-${++serial}` }, lines);

for (const kind of kinds) {
  describe(`the ${kind.noun} editor`, () => {
    const { input, type, submitButton, lineRows, lineField, saveAndLand } = documentEditor(kind.noun);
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

    test(`a save refused ${kind.refusal} keeps the input, writes nothing and uses up no number`, async () => {
      const outcome = spyOnOutcome();
      const { router } = renderRoute(`/${kind.table}/new`);
      await waitFor(() => expect(lineRows()).toHaveLength(1));
      await kind.refuse(type);
      const before = { counter: await counter(), rows: await selectRows(`SELECT id FROM ${kind.table} ORDER BY id`) };
      const typed = input('number').value;
      fireEvent.change(lineField(0, 'Description'), { target: { value: 'Kept' } });
      fireEvent.click(submitButton());
      await waitFor(() => expect(outcome.error).toHaveBeenCalledWith(`Failed to save ${kind.noun}`));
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
