// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { unusableTermsText } from '@/data/dates';
import { executeSql, selectFirstRow } from '@/data/database';
import { missingCustomerText } from '@/documents/editor/document-form-header';
import type { Invoice } from '@/data/records';
import { chooseOption } from '@/test/choose';
import { chooseCustomer, documentEditor, useTimeZone } from '@/test/document-editor';
import { freezeDate } from '@/test/frozen-date';
import { recordCommands, writesSent } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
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

const { input, type, submitButton, saveAndLand } = documentEditor('invoice');
const counter = async () =>
  (await selectFirstRow<{ invoice_next_number: number }>('SELECT invoice_next_number FROM business_profile'))!
    .invoice_next_number;

describe('new invoice', () => {
  test.each([
    { terms: 14.7, due: '2026-03-19', note: false },
    { terms: 5000, due: '2039-11-12', note: false },
    { terms: -5, due: '2026-02-28', note: false },
    // No date a document can carry: a year past 9999, or beyond any date at all.
    { terms: 3_000_000, due: '2026-04-04', note: true },
    { terms: 100_000_000, due: '2026-04-04', note: true },
  ])('stored payment terms of $terms days: due $due', async ({ terms, due, note }) => {
    await executeSql('UPDATE business_profile SET payment_terms_days = ?', [terms]);
    try {
      freezeDate('2026-03-05T22:30:00.000Z');
      renderRoute('/invoices/new');
      await waitFor(() => expect(input('number').value).toMatch(/^INV-\d{4}$/));
      expect(input('due-date').value).toBe(due);
      const shown = document.querySelector('[data-slot=due-date-note]')?.textContent ?? null;
      expect(shown).toBe(note ? unusableTermsText(terms) : null);
    } finally {
      await executeSql('UPDATE business_profile SET payment_terms_days = 14');
    }
  });

  test('without a customer the save is refused at the Customer field before anything is sent', async () => {
    const outcome = spyOnOutcome();
    const { router } = renderRoute('/invoices/new');
    await waitFor(() => expect(input('number').value).toMatch(/^INV-\d{4}$/));
    const sent = recordCommands(database);
    fireEvent.click(submitButton());
    const message = await screen.findByText(missingCustomerText);
    const picker = document.querySelector<HTMLElement>('[data-slot=contact-picker]')!;
    expect(message.getAttribute('data-slot')).toBe('validation-message');
    expect(picker.getAttribute('aria-invalid')).toBe('true');
    expect(picker.getAttribute('aria-describedby')).toBe(message.id);
    expect(document.activeElement).toBe(picker);
    expect(writesSent(sent)).toEqual([]);
    expect(outcome.error).not.toHaveBeenCalled();
    expect(outcome.success).not.toHaveBeenCalled();

    await chooseCustomer('Thandi Mokoena');
    await waitFor(() => expect(screen.queryByText(missingCustomerText)).toBeNull());
    await saveAndLand(router);
    expect(outcome.success).toHaveBeenCalledWith('Invoice created');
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
