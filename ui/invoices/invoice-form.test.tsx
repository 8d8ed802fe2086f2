// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import type { Invoice, LineItem } from '@/data/records';
import { chooseOption } from '@/test/choose';
import { documentEditor, useTimeZone } from '@/test/document-editor';
import { freezeDate } from '@/test/frozen-date';
import { failFirstStatement, holdStatements, injectedFailure } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { returnToWindow } from '@/test/window-return';
import { createInvoice } from './invoice-writes';

const database = useRealDatabase();
useScreenTests(database);

// 00:30 on 6 March in Johannesburg, still 5 March in UTC: the editor's "today" is the UTC date.
useTimeZone('Africa/Johannesburg');
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql(
    "UPDATE business_profile SET invoice_prefix = 'INV-', invoice_next_number = 12, payment_terms_days = 14, default_tax_rate = 15, default_currency = 'USD'",
  );
});

const { input, type, caption, submitButton, lineRows, lineField, panelFigures, saveAndLand } = documentEditor('invoice');
const counter = async () =>
  (await selectFirstRow<{ invoice_next_number: number }>('SELECT invoice_next_number FROM business_profile'))!.invoice_next_number;

// The options arrive from the database after the picker opens.
async function chooseCustomer(name: string) {
  fireEvent.click(document.querySelector('[data-slot=contact-picker]')!);
  fireEvent.click(await screen.findByText(name));
}

async function openNewInvoice() {
  freezeDate('2026-03-05T22:30:00.000Z');
  const route = renderRoute('/invoices/new');
  await waitFor(() => expect(input('number').value).toBe('INV-0012'));
  return route;
}

describe('new invoice', () => {
  test('starts from the business profile and creates the invoice with the next number', async () => {
    const outcome = spyOnOutcome();
    const { router } = await openNewInvoice();
    expect(caption()).toBe('New Invoice');
    expect([input('issue-date').value, input('due-date').value]).toEqual(['2026-03-05', '2026-03-19']);
    await waitFor(() => expect(lineRows()).toHaveLength(1));
    expect(lineField(0, 'Tax%').value).toBe('15');
    await chooseCustomer('Thandi Mokoena');
    fireEvent.change(lineField(0, 'Description'), { target: { value: 'Consulting' } });
    fireEvent.change(lineField(0, 'Unit Price'), { target: { value: '200' } });
    expect(panelFigures()).toEqual([
      'Subtotal (excl. VAT)$ 200.00',
      'Discount (0%)$ 0.00',
      'Taxable Amount$ 200.00',
      'VAT$ 30.00',
      'Total$ 230.00',
    ]);
    type('notes', 'Thank you – "baie dankie"');

    const id = await saveAndLand(router);
    expect(outcome.success).toHaveBeenCalledWith('Invoice created');
    expect(await selectFirstRow<Invoice>('SELECT * FROM invoices WHERE id = ?', [id])).toMatchObject({
      number: 'INV-0012',
      status: 'draft',
      issue_date: '2026-03-05',
      due_date: '2026-03-19',
      contact_id: 'customer-1',
      currency: 'USD',
      exchange_rate: 1,
      notes: 'Thank you – "baie dankie"',
    });
    expect(await selectRows('SELECT item_description, unit_price, tax_rate, sort_order FROM line_items WHERE invoice_id = ?', [id])).toEqual([
      { item_description: 'Consulting', unit_price: 200, tax_rate: 15, sort_order: 0 },
    ]);
    expect(await counter()).toBe(13);
  });

  test('a changed number is stored as typed and still uses up the proposed one', async () => {
    const before = await counter();
    const { router } = renderRoute('/invoices/new');
    await waitFor(() => expect(input('number').value).toBe(`INV-00${before}`));
    type('number', 'SPECIAL-1');
    await chooseCustomer('Thandi Mokoena');
    const id = await saveAndLand(router);
    expect((await selectFirstRow<Invoice>('SELECT number FROM invoices WHERE id = ?', [id]))!.number).toBe('SPECIAL-1');
    expect(await counter()).toBe(before + 1);
  });

  test('a refused save keeps the input, writes nothing and uses up no number', async () => {
    const outcome = spyOnOutcome();
    const before = { counter: await counter(), invoices: await selectRows('SELECT id FROM invoices') };
    const { router } = renderRoute('/invoices/new');
    await waitFor(() => expect(lineRows()).toHaveLength(1));
    fireEvent.change(lineField(0, 'Description'), { target: { value: 'No customer yet' } });
    fireEvent.click(submitButton());
    await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Failed to save invoice'));
    expect(outcome.console).toHaveBeenCalled();
    expect(outcome.success).not.toHaveBeenCalled();
    expect(router.state.location.pathname).toBe('/invoices/new');
    expect(lineField(0, 'Description').value).toBe('No customer yet');
    expect(submitButton().disabled).toBe(false);
    expect(await selectRows('SELECT id FROM invoices')).toEqual(before.invoices);
    expect(await counter()).toBe(before.counter);
  });
});

describe('edit invoice', () => {
  test('loads the stored invoice, shows its figures and saves it without touching the counter', async () => {
    const outcome = spyOnOutcome();
    const id = await createInvoice(
      invoiceHeader({ number: 'INV-0100', currency: 'EUR', exchange_rate: 18.5, discount_percent: 10 }),
      workedLines,
      false,
    );
    const before = await counter();
    const { router } = renderRoute(`/invoices/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe('INV-0100'));
    expect(caption()).toBe('Edit INV-0100');
    expect(lineRows().map((row) => (within(row).getByLabelText('Description') as HTMLInputElement).value)).toEqual(['A', 'B', 'C']);
    expect(panelFigures()).toEqual([
      'Subtotal (excl. VAT)€ 430.00',
      'Discount (10%)−€ 43.00',
      'Taxable Amount€ 387.00',
      'VAT€ 37.80',
      'Total€ 424.80',
    ]);
    type('number', 'INV-0100-A');
    expect(caption()).toBe('Edit INV-0100-A');
    // The document discount is edited in the line editor's box and read by the panel.
    fireEvent.change(screen.getByLabelText('Discount %'), { target: { value: '12.5' } });
    expect(panelFigures()[1]).toBe('Discount (12.5%)−€ 53.75');

    expect(await saveAndLand(router)).toBe(id);
    expect(outcome.success).toHaveBeenCalledWith('Invoice updated');
    expect(await selectFirstRow<Invoice>('SELECT * FROM invoices WHERE id = ?', [id])).toMatchObject({
      number: 'INV-0100-A',
      currency: 'EUR',
      exchange_rate: 18.5,
      discount_percent: 12.5,
    });
    const lines = await selectRows<LineItem>('SELECT * FROM line_items WHERE invoice_id = ? ORDER BY sort_order', [id]);
    expect(lines.map((line) => [line.item_description, line.is_tax_inclusive, line.sort_order])).toEqual([
      ['A', 0, 0],
      ['B', 1, 1],
      ['C', 0, 2],
    ]);
    expect(await counter()).toBe(before);
  });

  test('an invoice stored without lines opens with one blank line at 15 %, and saving stores it', async () => {
    await executeSql('UPDATE business_profile SET default_tax_rate = 7.5');
    const id = await createInvoice(invoiceHeader({ number: 'INV-0200' }), [], false);
    const { router } = renderRoute(`/invoices/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe('INV-0200'));
    await waitFor(() => expect(lineRows()).toHaveLength(1));
    expect(lineField(0, 'Tax%').value).toBe('15');
    await saveAndLand(router);
    expect(await selectRows('SELECT item_description, quantity, unit_price, tax_rate FROM line_items WHERE invoice_id = ?', [id])).toEqual([
      { item_description: '', quantity: 1, unit_price: 0, tax_rate: 15 },
    ]);
  });

  test('removing every line saves the invoice without lines', async () => {
    const id = await createInvoice(invoiceHeader({ number: 'INV-0300' }), [lineValues(), lineValues()], false);
    const { router } = renderRoute(`/invoices/${id}/edit`);
    await waitFor(() => expect(lineRows()).toHaveLength(2));
    for (const row of lineRows()) fireEvent.click(within(row).getByLabelText('Remove line'));
    await saveAndLand(router);
    expect(await selectRows('SELECT id FROM line_items WHERE invoice_id = ?', [id])).toEqual([]);
  });

  test('choosing the status "paid" stores it without a paid date', async () => {
    const id = await createInvoice(invoiceHeader({ number: 'INV-0400', status: 'sent' }), [lineValues()], false);
    const { router } = renderRoute(`/invoices/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe('INV-0400'));
    await chooseOption(screen.getByRole('combobox', { name: 'Status' }), 'paid');
    await saveAndLand(router);
    expect(await selectFirstRow('SELECT status, paid_at FROM invoices WHERE id = ?', [id])).toEqual({ status: 'paid', paid_at: null });
  });

  test('"Save Changes" stays disabled until the invoice has loaded', async () => {
    const id = await createInvoice(invoiceHeader({ number: 'INV-0500' }), [lineValues()], false);
    const release = holdStatements(database, /^SELECT \* FROM invoices WHERE id = \?$/);
    const outcome = spyOnOutcome();
    renderRoute(`/invoices/${id}/edit`);
    expect(submitButton().disabled).toBe(true);
    fireEvent.click(submitButton());
    release();
    await waitFor(() => expect(input('number').value).toBe('INV-0500'));
    expect(submitButton().disabled).toBe(false);
    expect(outcome.success).not.toHaveBeenCalled();
  });

  test('a re-read that fails after the invoice has loaded keeps the form and what was typed', async () => {
    const outcome = spyOnOutcome();
    const id = await createInvoice(invoiceHeader({ number: 'INV-0600' }), [lineValues({ item_description: 'Stored' })], false);
    const { router, queryClient } = renderRoute(`/invoices/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe('INV-0600'));
    type('number', 'INV-0600-typed');
    fireEvent.change(lineField(0, 'Description'), { target: { value: 'Typed line' } });

    const met = failFirstStatement(database, /^SELECT \* FROM invoices WHERE id = \?$/);
    // Coming back to the window reads the stale invoice again, and that read fails.
    await returnToWindow(queryClient, ['invoice-edit', id], 'error');
    expect(met()).toBe(true);

    expect(screen.queryByText('Invoice not found')).toBeNull();
    expect([input('number').value, lineField(0, 'Description').value]).toEqual(['INV-0600-typed', 'Typed line']);
    await saveAndLand(router);
    expect(outcome.success).toHaveBeenCalledWith('Invoice updated');
    expect(await selectFirstRow('SELECT number FROM invoices WHERE id = ?', [id])).toEqual({ number: 'INV-0600-typed' });
    expect(await selectRows('SELECT item_description FROM line_items WHERE invoice_id = ?', [id])).toEqual([{ item_description: 'Typed line' }]);
  });

  test('a first read that fails says so, not "Invoice not found", and offers no save', async () => {
    const id = await createInvoice(invoiceHeader({ number: 'INV-0700' }), [], false);
    failFirstStatement(database, /^SELECT \* FROM invoices WHERE id = \?$/);
    renderRoute(`/invoices/${id}/edit`);
    expect(await screen.findByText(`The invoice could not be loaded: ${injectedFailure}`)).toBeTruthy();
    expect(screen.queryByText('Invoice not found')).toBeNull();
    expect(document.querySelector('[data-slot=invoice-form]')).toBeNull();
  });

  test.each(['no-such-id', "x' OR '1'='1"])('an id without an invoice (%s) shows "Invoice not found" and offers no save', async (id) => {
    const outcome = spyOnOutcome();
    renderRoute(`/invoices/${encodeURIComponent(id)}/edit`);
    expect(await screen.findByText('Invoice not found')).toBeTruthy();
    expect(document.querySelector('[data-slot=invoice-form]')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save Changes' })).toBeNull();
    expect(outcome.success).not.toHaveBeenCalled();
  });
});
