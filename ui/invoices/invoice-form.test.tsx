// @vitest-environment jsdom
import { screen, waitFor } from '@testing-library/react';
import { beforeAll, describe, expect, test, vi } from 'vitest';
import { executeSql, selectFirstRow } from '@/data/database';
import type { Invoice } from '@/data/records';
import { chooseOption } from '@/test/choose';
import { chooseCustomer, documentEditor, useTimeZone } from '@/test/document-editor';
import { freezeDate } from '@/test/frozen-date';
import { insertCustomer, invoiceHeader, lineValues } from '@/test/invoice-fixtures';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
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

const { input, type, saveAndLand } = documentEditor('invoice');
const counter = async () =>
  (await selectFirstRow<{ invoice_next_number: number }>('SELECT invoice_next_number FROM business_profile'))!
    .invoice_next_number;

describe('new invoice', () => {
  test.each([100_000_000, -5])(
    'stored payment terms of %s days give the usual 30 days, not a broken screen',
    async (terms) => {
      const warning = vi.spyOn(console, 'warn').mockImplementation(() => {});
      await executeSql('UPDATE business_profile SET payment_terms_days = ?', [terms]);
      try {
        freezeDate('2026-03-05T22:30:00.000Z');
        renderRoute('/invoices/new');
        // The due date starts 30 days on, before the proposal has set it from the terms.
        await waitFor(() => expect(input('number').value).toMatch(/^INV-\d{4}$/));
        expect(input('due-date').value).toBe('2026-04-04');
        expect(warning).toHaveBeenCalledWith(expect.stringContaining(`Payment terms of ${terms} days`));
      } finally {
        await executeSql('UPDATE business_profile SET payment_terms_days = 14');
      }
    },
  );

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
});

describe('edit invoice', () => {
  test('choosing the status "paid" stores it without a paid date', async () => {
    const id = await createInvoice(invoiceHeader({ number: 'INV-0400', status: 'sent' }), [lineValues()], false);
    const { router } = renderRoute(`/invoices/${id}/edit`);
    await waitFor(() => expect(input('number').value).toBe('INV-0400'));
    await chooseOption(screen.getByRole('combobox', { name: 'Status' }), 'paid');
    await saveAndLand(router);
    expect(await selectFirstRow('SELECT status, paid_at FROM invoices WHERE id = ?', [id])).toEqual({
      status: 'paid',
      paid_at: null,
    });
  });
});
