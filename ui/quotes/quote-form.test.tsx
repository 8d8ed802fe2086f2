// @vitest-environment jsdom
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { selectFirstRow } from '@/data/database';
import type { Quote } from '@/data/records';
import { documentEditor } from '@/test/document-editor';
import { insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { quoteHeader } from '@/test/quote-fixtures';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { createQuote } from './quote-writes';

const database = useRealDatabase();
useScreenTests(database);

beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

const { input, saveAndLand } = documentEditor('quote');
const statusSelect = () => screen.getByRole('combobox', { name: 'Status' });
const storedQuote = (id: string) => selectFirstRow<Quote>('SELECT * FROM quotes WHERE id = ?', [id]);

describe('edit quote', () => {
  async function openEditor(id: string, number: string) {
    const rendered = renderRoute(`/quotes/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe(number));
    return rendered;
  }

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
