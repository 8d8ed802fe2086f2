// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import type { Quote } from '@/data/records';
import { chooseOption } from '@/test/choose';
import { documentEditor, useTimeZone } from '@/test/document-editor';
import { freezeDate } from '@/test/frozen-date';
import { failFirstStatement, holdStatements, injectedFailure } from '@/test/injected-failure';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { quoteHeader } from '@/test/quote-fixtures';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { returnToWindow } from '@/test/window-return';
import { createQuote } from './quote-writes';

const database = useRealDatabase();
useScreenTests(database);

useTimeZone('Africa/Johannesburg');
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql(
    "UPDATE business_profile SET quote_prefix = 'QUO-', quote_next_number = 5, default_tax_rate = 0, default_currency = 'USD'",
  );
});

const { input, type, caption, submitButton, lineRows, lineField, panelFigures, saveAndLand } = documentEditor('quote');
const statusSelect = () => screen.getByRole('combobox', { name: 'Status' });
const counters = () => selectFirstRow('SELECT quote_next_number AS quote, invoice_next_number AS invoice FROM business_profile');
const storedQuote = (id: string) => selectFirstRow<Quote>('SELECT * FROM quotes WHERE id = ?', [id]);

const chooseStatus = (status: string) => chooseOption(statusSelect(), status);

describe('new quote', () => {
  test('starts from the quote counter, valid for 30 days, and is created without a customer under a typed number', async () => {
    const outcome = spyOnOutcome();
    const before = (await counters()) as { quote: number; invoice: number };
    freezeDate('2026-03-15T12:00:00.000Z');
    const { router } = renderRoute('/quotes/new');
    await waitFor(() => expect(input('number').value).toBe('QUO-0005'));
    expect(caption()).toBe('New Quote');
    expect([input('issue-date').value, input('expiry-date').value]).toEqual(['2026-03-15', '2026-04-14']);
    // The business's tax rate: 0 here.
    await waitFor(() => expect(lineRows()).toHaveLength(1));
    expect(lineField(0, 'Tax%').value).toBe('0');
    type('issue-date', '2026-03-20');
    expect(input('expiry-date').value).toBe('2026-04-14');

    type('number', 'QUO-SPECIAL');
    fireEvent.change(lineField(0, 'Description'), { target: { value: 'Site visit' } });
    fireEvent.change(lineField(0, 'Unit Price'), { target: { value: '250' } });
    expect(panelFigures()).toEqual([
      'Subtotal (excl. VAT)$ 250.00', 'Discount (0%)$ 0.00', 'Taxable Amount$ 250.00', 'VAT$ 0.00', 'Total$ 250.00',
    ]);
    type('notes', 'Prices hold for "30" days');

    const id = await saveAndLand(router);
    expect(outcome.success).toHaveBeenCalledWith('Quote created');
    expect(await storedQuote(id)).toMatchObject({
      number: 'QUO-SPECIAL', status: 'draft', issue_date: '2026-03-20', expiry_date: '2026-04-14', contact_id: null,
      currency: 'USD', exchange_rate: 1, discount_label: 'Discount', notes: 'Prices hold for "30" days',
    });
    expect(await selectRows('SELECT item_description, unit_price, tax_rate, sort_order FROM line_items WHERE quote_id = ?', [id])).toEqual([
      { item_description: 'Site visit', unit_price: 250, tax_rate: 0, sort_order: 0 },
    ]);
    // The proposed number is used up all the same; the invoice counter does not move.
    expect(await counters()).toEqual({ quote: before.quote + 1, invoice: before.invoice });
  });

  test('a number another quote has is refused: the input stays, nothing is written and no number is used', async () => {
    const outcome = spyOnOutcome();
    await createQuote(quoteHeader({ number: 'QUO-TAKEN' }), [], false);
    const before = { counters: await counters(), quotes: await selectRows('SELECT id FROM quotes') };
    const { router } = renderRoute('/quotes/new');
    await waitFor(() => expect(lineRows()).toHaveLength(1));
    type('number', 'QUO-TAKEN');
    fireEvent.change(lineField(0, 'Description'), { target: { value: 'Kept' } });
    fireEvent.click(submitButton());
    await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Failed to save quote'));
    expect(outcome.console).toHaveBeenCalled();
    expect(router.state.location.pathname).toBe('/quotes/new');
    expect([input('number').value, lineField(0, 'Description').value]).toEqual(['QUO-TAKEN', 'Kept']);
    expect(submitButton().disabled).toBe(false);
    expect({ counters: await counters(), quotes: await selectRows('SELECT id FROM quotes') }).toEqual(before);
  });
});

describe('edit quote', () => {
  async function openEditor(id: string, number: string) {
    const rendered = renderRoute(`/quotes/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe(number));
    return rendered;
  }

  test('loads the stored quote, saves a new status and lines, and keeps currency, rate, link and counters', async () => {
    const outcome = spyOnOutcome();
    const header = quoteHeader({ number: 'QUO-0100', currency: 'EUR', exchange_rate: 18.5, discount_percent: 10, reference: 'Job 7' });
    const id = await createQuote(header, workedLines, false);
    await executeSql("UPDATE quotes SET converted_to_invoice_id = 'invoice-9', converted_at = '2026-03-01T09:00:00.000Z' WHERE id = ?", [id]);
    const before = await counters();
    const { router } = await openEditor(id, 'QUO-0100');
    expect(caption()).toBe('Edit QUO-0100');
    expect(input('reference').value).toBe('Job 7');
    expect(panelFigures()).toEqual([
      'Subtotal (excl. VAT)€ 430.00', 'Discount (10%)−€ 43.00', 'Taxable Amount€ 387.00', 'VAT€ 37.80', 'Total€ 424.80',
    ]);
    type('number', 'QUO-0100-B');
    expect(caption()).toBe('Edit QUO-0100-B');
    fireEvent.click(within(lineRows()[1]).getByLabelText('Remove line'));
    await chooseStatus('invoiced');

    expect(await saveAndLand(router)).toBe(id);
    expect(outcome.success).toHaveBeenCalledWith('Quote updated');
    expect(await storedQuote(id)).toMatchObject({
      number: 'QUO-0100-B', status: 'invoiced', currency: 'EUR', exchange_rate: 18.5,
      converted_to_invoice_id: 'invoice-9', converted_at: '2026-03-01T09:00:00.000Z',
    });
    expect(await selectRows('SELECT item_description, sort_order FROM line_items WHERE quote_id = ? ORDER BY sort_order', [id])).toEqual([
      { item_description: 'A', sort_order: 0 },
      { item_description: 'C', sort_order: 1 },
    ]);
    expect(await counters()).toEqual(before);
  });

  test('the status choices are the six quote statuses', async () => {
    const id = await createQuote(quoteHeader({ number: 'QUO-0150' }), [], false);
    await openEditor(id, 'QUO-0150');
    fireEvent.keyDown(statusSelect(), { key: 'Enter' });
    expect((await screen.findAllByRole('option')).map((option) => option.textContent)).toEqual([
      'draft', 'sent', 'accepted', 'declined', 'expired', 'invoiced',
    ]);
  });

  test('a quote stored without lines opens with one blank line at 15 %; removing every line saves none', async () => {
    const id = await createQuote(quoteHeader({ number: 'QUO-0200' }), [], false);
    const first = await openEditor(id, 'QUO-0200');
    await waitFor(() => expect(lineRows()).toHaveLength(1));
    expect(lineField(0, 'Tax%').value).toBe('15');
    fireEvent.click(within(lineRows()[0]).getByLabelText('Remove line'));
    await saveAndLand(first.router);
    expect(await selectRows('SELECT id FROM line_items WHERE quote_id = ?', [id])).toEqual([]);
  });

  test('"Save Changes" stays disabled until the quote has loaded', async () => {
    const id = await createQuote(quoteHeader({ number: 'QUO-0300' }), [lineValues()], false);
    const before = await storedQuote(id);
    const release = holdStatements(database, /^SELECT \* FROM quotes WHERE id = \?$/);
    const outcome = spyOnOutcome();
    renderRoute(`/quotes/${id}/edit`);
    expect(submitButton().disabled).toBe(true);
    fireEvent.submit(document.querySelector('[data-slot=quote-form]')!);
    release();
    await waitFor(() => expect(input('number').value).toBe('QUO-0300'));
    expect(submitButton().disabled).toBe(false);
    expect(outcome.success).not.toHaveBeenCalled();
    expect(await storedQuote(id)).toEqual(before);
  });

  test('a re-read that fails after the quote has loaded keeps the form and what was typed', async () => {
    const id = await createQuote(quoteHeader({ number: 'QUO-0400' }), [lineValues({ item_description: 'Stored' })], false);
    const { router, queryClient } = await openEditor(id, 'QUO-0400');
    type('number', 'QUO-0400-typed');
    fireEvent.change(lineField(0, 'Description'), { target: { value: 'Typed line' } });

    const met = failFirstStatement(database, /^SELECT \* FROM quotes WHERE id = \?$/);
    await returnToWindow(queryClient, ['quote-edit', id], 'error');
    expect(met()).toBe(true);

    expect(screen.queryByText('Quote not found')).toBeNull();
    expect([input('number').value, lineField(0, 'Description').value]).toEqual(['QUO-0400-typed', 'Typed line']);
    await saveAndLand(router);
    expect((await storedQuote(id))!.number).toBe('QUO-0400-typed');
  });

  test('a first read that fails says so, not "Quote not found", and offers no form', async () => {
    const id = await createQuote(quoteHeader({ number: 'QUO-0500' }), [], false);
    failFirstStatement(database, /^SELECT \* FROM quotes WHERE id = \?$/);
    renderRoute(`/quotes/${id}/edit`);
    expect(await screen.findByText(`The quote could not be loaded: ${injectedFailure}`)).toBeTruthy();
    expect(document.querySelector('[data-slot=quote-form]')).toBeNull();
  });

  test.each(['no-such-quote', "x' OR '1'='1"])('an id without a quote (%s) shows "Quote not found" and offers no save', async (id) => {
    const before = await selectRows('SELECT * FROM quotes ORDER BY id');
    renderRoute(`/quotes/${encodeURIComponent(id)}/edit`);
    expect(await screen.findByText('Quote not found')).toBeTruthy();
    expect(document.querySelector('[data-slot=quote-form]')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Save Changes' })).toBeNull();
    expect(await selectRows('SELECT * FROM quotes ORDER BY id')).toEqual(before);
  });

  test('an editor opened after the quote was converted shows "invoiced", also when it was open before', async () => {
    const id = await createQuote(quoteHeader({ number: 'QUO-0600', status: 'accepted' }), workedLines, false);
    const { router } = await openEditor(id, 'QUO-0600');
    expect(statusSelect().textContent).toBe('accepted');

    await router.navigate(`/quotes/${id}`);
    fireEvent.click(await screen.findByRole('button', { name: 'Convert to Invoice' }));
    fireEvent.click(within(await screen.findByRole('alertdialog')).getByRole('button', { name: 'Convert to Invoice' }));
    await waitFor(() => expect(router.state.location.pathname).toMatch(/^\/invoices\//));

    await router.navigate(`/quotes/${id}/edit`);
    await waitFor(() => expect(input('number')?.value).toBe('QUO-0600'));
    expect(statusSelect().textContent).toBe('invoiced');
    await saveAndLand(router);
    expect((await storedQuote(id))!.status).toBe('invoiced');
  });
});
