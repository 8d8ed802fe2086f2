// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { executeSql, selectFirstRow } from '@/data/database';
import type { InvoiceStatus } from '@/data/records';
import { formatShortDate } from '@/documents/lines/format-short-date';
import { failFirstStatement, injectedFailure, passThrough } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { renderRoute, renderRouteShowing } from '@/test/render-route';
import { useRealDatabase } from '@/test/sql-bridge';
import { documentLineRows, documentLineTexts } from '@/test/table-texts';
import { detailButtons, documentFigures as figures, infoFieldText as fieldText } from '@/test/document-screen';
import { createInvoice } from './invoice-writes';

const database = useRealDatabase();

let serial = 0;
async function seedInvoice(
  status: InvoiceStatus,
  fields: Parameters<typeof invoiceHeader>[0] = {},
  lines = workedLines,
) {
  serial += 1;
  return createInvoice(
    invoiceHeader({ number: `INV-${String(serial).padStart(4, '0')}`, status, ...fields }),
    lines,
    false,
  );
}

const storedStatus = async (id: string) =>
  (await selectFirstRow<{ status: string; paid_at: string | null }>(
    'SELECT status, paid_at FROM invoices WHERE id = ?',
    [id],
  ))!;

beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  passThrough(database);
});

const openDetail = (id: string) => renderRouteShowing(`/invoices/${id}`, 'Invoice #');

const buttonNames = () => detailButtons('invoice');

describe('invoice detail', () => {
  test('the worked invoice with 10 % off: lines at their gross, figures after the discount', async () => {
    const id = await seedInvoice('sent', {
      discount_percent: 10,
      po_number: 'PO-7',
      reference: 'Job 12',
      notes: 'Thanks\nfor your business',
    });
    await openDetail(id);
    expect(documentLineRows()).toEqual([
      ['A', '2', 'R 100.00', 'R 200.00', '10%', '15%', 'R 207.00'],
      ['B', '1', 'R 115.00', 'R 115.00', '—', '15%', 'R 115.00'],
      ['C', '3', 'R 50.00', 'R 150.00', '—', '—', 'R 150.00'],
    ]);
    expect(figures()).toEqual([
      'Subtotal (excl. VAT)R 430.00',
      'Discount (10%)−R 43.00',
      'Taxable AmountR 387.00',
      'VATR 37.80',
      'Total DueR 424.80',
    ]);
    expect([
      fieldText('Customer'),
      fieldText('Issued'),
      fieldText('Due'),
      fieldText('Customer PO'),
      fieldText('Reference'),
    ]).toEqual(['Thandi Mokoena', '2026-03-05', '2026-04-04', 'PO-7', 'Job 12']);
    expect(fieldText('Paid')).toBeUndefined();
    expect(document.querySelector('[data-slot=document-note][data-label=Notes] p')?.textContent).toBe(
      'Thanks\nfor your business',
    );
    expect(document.querySelector('[data-slot=document-note][data-label=Terms]')).toBeNull();
    expect(document.querySelector('[data-slot=page-header] h1')?.textContent).toBe('Invoices');
  });

  test('no discount, no lines, no PO or reference: zero figures and no second header row', async () => {
    await openDetail(await seedInvoice('draft', {}, []));
    expect(document.querySelectorAll('[data-slot=document-line]')).toHaveLength(0);
    expect(figures()).toEqual([
      'Subtotal (excl. VAT)R 0.00',
      'Discount (0%)R 0.00',
      'Taxable AmountR 0.00',
      'VATR 0.00',
      'Total DueR 0.00',
    ]);
    expect(fieldText('Customer PO')).toBeUndefined();
    expect(fieldText('Reference')).toBeUndefined();
  });

  test.each<{ status: InvoiceStatus; badge: string; buttons: string[] }>([
    { status: 'draft', badge: 'Draft', buttons: ['Preview', 'Mark Paid', 'Edit', 'Void'] },
    { status: 'sent', badge: 'Sent', buttons: ['Preview', 'Mark Paid', 'Edit', 'Void'] },
    { status: 'overdue', badge: 'Overdue', buttons: ['Preview', 'Mark Paid', 'Edit', 'Void'] },
    { status: 'partiallyPaid', badge: 'Partially Paid', buttons: ['Preview', 'Mark Paid', 'Edit'] },
    { status: 'paid', badge: 'Paid', buttons: ['Preview', 'Edit'] },
    { status: 'void', badge: 'Void', buttons: ['Preview'] },
  ])('a $status invoice shows $badge and its buttons', async ({ status, badge, buttons }) => {
    await openDetail(await seedInvoice(status, {}, []));
    expect(document.querySelector('[data-slot=invoice-detail] [data-slot=badge]')?.textContent).toBe(badge);
    expect(buttonNames()).toEqual(['Invoices', ...buttons]);
  });

  test.each([
    { what: 'an unknown id', id: async () => 'no-such-invoice' },
    { what: 'an id full of quotes', id: async () => "x' OR '1'='1" },
    {
      what: 'a read that fails',
      id: async () => {
        const id = await seedInvoice('sent');
        failFirstStatement(database, /^SELECT i\.\*, .* FROM invoices i /);
        return id;
      },
    },
  ])('$what shows "Invoice not found"', async ({ id }) => {
    renderRoute(`/invoices/${encodeURIComponent(await id())}`);
    await screen.findByText('Invoice not found');
    expect(screen.queryByRole('button', { name: /Mark Paid|Edit|Void/ })).toBeNull();
  });
});

describe('Mark Paid and Void', () => {
  async function ask(id: string, button: string) {
    await openDetail(id);
    fireEvent.click(screen.getByRole('button', { name: button }));
    const dialog = await screen.findByRole('alertdialog');
    expect(document.activeElement?.textContent).toBe('Cancel');
    return dialog;
  }

  test('the rest of a double click begun before the screen was drawn presses nothing; one begun on it does', async () => {
    const id = await seedInvoice('sent');
    // The first click of the series lands on the screen before (the editor's save).
    fireEvent.mouseDown(document.body, { detail: 1 });
    await openDetail(id);
    const voidButton = screen.getByRole('button', { name: 'Void' });
    fireEvent.mouseDown(voidButton, { detail: 2 });
    fireEvent.click(voidButton, { detail: 2 });
    expect(screen.queryByRole('alertdialog')).toBeNull();

    fireEvent.mouseDown(voidButton, { detail: 1 });
    fireEvent.mouseDown(voidButton, { detail: 2 });
    fireEvent.click(voidButton, { detail: 2 });
    expect(await screen.findByRole('alertdialog')).toBeTruthy();
  });

  test('"Mark Paid" asks, then marks it paid today and refreshes the screen', async () => {
    const id = await seedInvoice('sent');
    const success = vi.spyOn(toast, 'success');
    const dialog = await ask(id, 'Mark Paid');
    expect(within(dialog).getByRole('heading').textContent).toBe('Mark this invoice as paid?');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Mark Paid' }));
    await waitFor(() => expect(buttonNames()).toEqual(['Invoices', 'Preview', 'Edit']));
    const stored = await storedStatus(id);
    expect(stored.status).toBe('paid');
    expect(fieldText('Paid')).toBe(formatShortDate(stored.paid_at));
    expect(success).toHaveBeenCalledWith('Invoice marked as paid');
  });

  test('"Void" asks with the number, then voids it and leaves only "Preview"', async () => {
    const id = await seedInvoice('overdue');
    const success = vi.spyOn(toast, 'success');
    const dialog = await ask(id, 'Void');
    expect(within(dialog).getByRole('heading').textContent).toBe(
      `Void invoice INV-${String(serial).padStart(4, '0')}?`,
    );
    expect(within(dialog).getByText('This action cannot be undone.').tagName).toBe('STRONG');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Yes, void this invoice' }));
    await waitFor(() => expect(buttonNames()).toEqual(['Invoices', 'Preview']));
    expect((await storedStatus(id)).status).toBe('void');
    expect(success).toHaveBeenCalledWith('Invoice voided');
  });

  test.each([
    {
      what: 'Cancel',
      button: 'Mark Paid',
      act: (dialog: HTMLElement) => fireEvent.click(within(dialog).getByText('Cancel')),
    },
    { what: 'Escape', button: 'Void', act: () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' }) },
  ])('$what closes the "$button" question and changes nothing', async ({ button, act }) => {
    const id = await seedInvoice('sent');
    const success = vi.spyOn(toast, 'success');
    act(await ask(id, button));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    expect(await storedStatus(id)).toEqual({ status: 'sent', paid_at: null });
    expect(success).not.toHaveBeenCalled();
  });

  test.each([
    {
      button: 'Mark Paid',
      confirm: 'Mark Paid',
      statement: /^UPDATE invoices SET status='paid'/,
      title: 'Failed to mark invoice as paid',
      logs: 'Mark paid failed:',
    },
    {
      button: 'Void',
      confirm: 'Yes, void this invoice',
      statement: /^UPDATE invoices SET status='void'/,
      title: 'Failed to void invoice',
      logs: 'Void failed:',
    },
  ])(
    'a failed "$button" says why, and the screen reads the invoice again',
    async ({ button, confirm, statement, title, logs }) => {
      const id = await seedInvoice('sent');
      const error = vi.spyOn(toast, 'error');
      const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
      const dialog = await ask(id, button);
      // Changed meanwhile: only a fresh read shows it.
      await executeSql("UPDATE invoices SET status = 'overdue' WHERE id = ?", [id]);
      failFirstStatement(database, statement);
      fireEvent.click(within(dialog).getByRole('button', { name: confirm }));
      await waitFor(() => expect(error).toHaveBeenCalledWith(title, { description: injectedFailure }));
      expect(logged).toHaveBeenCalledWith(logs, injectedFailure);
      await waitFor(() =>
        expect(document.querySelector('[data-slot=invoice-detail] [data-slot=badge]')?.textContent).toBe('Overdue'),
      );
      expect(await storedStatus(id)).toEqual({ status: 'overdue', paid_at: null });
    },
  );

  test('voiding an invoice paid meanwhile is refused, told, and the screen catches up', async () => {
    const id = await seedInvoice('sent');
    const error = vi.spyOn(toast, 'error');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const dialog = await ask(id, 'Void');
    await executeSql("UPDATE invoices SET status = 'paid' WHERE id = ?", [id]);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Yes, void this invoice' }));
    await waitFor(() => expect(error).toHaveBeenCalledWith('A paid or partially paid invoice cannot be voided.'));
    await waitFor(() => expect(buttonNames()).toEqual(['Invoices', 'Preview', 'Edit']));
    expect((await storedStatus(id)).status).toBe('paid');
  });
});

test('a quantity shows with its unit; a stored flag other than 1 is exclusive', async () => {
  const id = await seedInvoice('sent', {}, [
    lineValues({ quantity: 2.5, unit: 'hours', unit_price: 100, is_tax_inclusive: 2 }),
  ]);
  await openDetail(id);
  const cells = documentLineTexts();
  expect(cells).toEqual(['Item', '2.5 hours', 'R 100.00', 'R 250.00', '—', '15%', 'R 287.50']);
  expect(figures().at(-1)).toBe('Total DueR 287.50');
});

test('quantities, rates and the discount read in plain decimals, never with an exponent', async () => {
  const id = await seedInvoice('sent', { discount_percent: 1e-7 }, [
    lineValues({ quantity: 1e22, unit: 'grains', unit_price: 0, discount_percent: 1e-7, tax_rate: 1e-7 }),
  ]);
  await openDetail(id);
  const cells = documentLineTexts();
  expect(cells.slice(0, 2)).toEqual(['Item', '10000000000000000000000 grains']);
  expect(cells.slice(4, 6)).toEqual(['0.0000001%', '0.0000001%']);
  expect(figures()[1]).toMatch(/^Discount \(0\.0000001%\)/);
});
