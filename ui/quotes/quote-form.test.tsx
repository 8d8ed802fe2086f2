// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectFirstRow, selectRows } from '@/data/database';
import type { Quote } from '@/data/records';
import { chooseOption } from '@/test/choose';
import { documentEditor } from '@/test/document-editor';
import { insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { quoteHeader } from '@/test/quote-fixtures';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { createQuote } from './quote-writes';

const database = useRealDatabase();
useScreenTests(database);

beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

const { input, type, caption, lineRows, panelFigures, saveAndLand } = documentEditor('quote');
const statusSelect = () => screen.getByRole('combobox', { name: 'Status' });
const counters = () =>
  selectFirstRow('SELECT quote_next_number AS quote, invoice_next_number AS invoice FROM business_profile');
const storedQuote = (id: string) => selectFirstRow<Quote>('SELECT * FROM quotes WHERE id = ?', [id]);

const chooseStatus = (status: string) => chooseOption(statusSelect(), status);

describe('edit quote', () => {
  async function openEditor(id: string, number: string) {
    const rendered = renderRoute(`/quotes/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe(number));
    return rendered;
  }

  test('loads the stored quote, saves a new status and lines, and keeps currency, rate, link and counters', async () => {
    const outcome = spyOnOutcome();
    const header = quoteHeader({
      number: 'QUO-0100',
      currency: 'EUR',
      exchange_rate: 18.5,
      discount_percent: 10,
      reference: 'Job 7',
    });
    const id = await createQuote(header, workedLines, false);
    await executeSql(
      "UPDATE quotes SET converted_to_invoice_id = 'invoice-9', converted_at = '2026-03-01T09:00:00.000Z' WHERE id = ?",
      [id],
    );
    const before = await counters();
    const { router } = await openEditor(id, 'QUO-0100');
    expect(caption()).toBe('Edit QUO-0100');
    expect(input('reference').value).toBe('Job 7');
    expect(panelFigures()).toEqual([
      'Subtotal (excl. VAT)€ 430.00',
      'Discount (10%)−€ 43.00',
      'Taxable Amount€ 387.00',
      'VAT€ 37.80',
      'Total€ 424.80',
    ]);
    type('number', 'QUO-0100-B');
    expect(caption()).toBe('Edit QUO-0100-B');
    fireEvent.click(within(lineRows()[1]).getByLabelText('Remove line'));
    await chooseStatus('invoiced');

    expect(await saveAndLand(router)).toBe(id);
    expect(outcome.success).toHaveBeenCalledWith('Quote updated');
    expect(await storedQuote(id)).toMatchObject({
      number: 'QUO-0100-B',
      status: 'invoiced',
      currency: 'EUR',
      exchange_rate: 18.5,
      converted_to_invoice_id: 'invoice-9',
      converted_at: '2026-03-01T09:00:00.000Z',
    });
    expect(
      await selectRows('SELECT item_description, sort_order FROM line_items WHERE quote_id = ? ORDER BY sort_order', [
        id,
      ]),
    ).toEqual([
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
      'draft',
      'sent',
      'accepted',
      'declined',
      'expired',
      'invoiced',
    ]);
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
