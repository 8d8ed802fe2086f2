// @vitest-environment jsdom
import { notifyManager } from '@tanstack/react-query';
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, expect, test } from 'vitest';
import { forgetDatabaseFailure } from '@/data/database-failure';
import { createInvoice } from '@/invoices/invoice-writes';
import { stubMissingDomApis } from '@/test/dom-stubs';
import { failFirstStatement, passThrough } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader } from '@/test/invoice-fixtures';
import { renderRoute } from '@/test/render-route';
import { useRealDatabase } from '@/test/sql-bridge';
import { returnToWindow } from '@/test/window-return';

notifyManager.setScheduler((notify) => notify());
const database = useRealDatabase();
beforeAll(async () => {
  stubMissingDomApis();
  await insertCustomer('customer-1', 'Thandi Mokoena');
});
afterEach(() => {
  cleanup();
  passThrough(database);
  forgetDatabaseFailure();
});

const malformed = 'error returned from database: (code: 11) database disk image is malformed';
const failureShown = () => document.querySelector('[data-slot=database-failure]') !== null;
const noticeShown = () => document.querySelector('[data-slot=database-failure-notice]') !== null;
const field = (id: string) => document.getElementById(id) as HTMLInputElement;

test('a first read that finds the file damaged shows the failure in place of the screen', async () => {
  failFirstStatement(database, /^SELECT COUNT\(\*\) as total FROM invoices/, malformed);
  renderRoute('/invoices');
  expect(await screen.findByText('The database could not be opened')).toBeTruthy();
  expect(document.querySelector('[data-slot=database-failure-error]')?.textContent).toBe(malformed);
  expect(document.querySelector('[data-slot=sidebar]')).not.toBeNull();
  expect(screen.queryByText('No invoices found')).toBeNull();
});

test("a table whose columns are not the schema's shows the failure in place of the screen, never its empty list", async () => {
  await database.outside('ALTER TABLE invoices RENAME COLUMN number TO invoice_no');
  try {
    renderRoute('/invoices');
    expect(await screen.findByText('The database could not be opened')).toBeTruthy();
    expect(document.querySelector('[data-slot=database-failure-error]')?.textContent).toMatch(
      /^error returned from database: \(code: 1\) no such column: /,
    );
    expect(screen.queryByText('No invoices found')).toBeNull();
  } finally {
    await database.outside('ALTER TABLE invoices RENAME COLUMN invoice_no TO number');
  }
});

test.each([
  {
    kind: 'invoice',
    path: async () => `/invoices/${await createInvoice(invoiceHeader({ number: 'INV-0040' }), [], false)}/preview`,
    read: /FROM invoices \w+ LEFT JOIN contacts/,
  },
  { kind: 'quote', path: async () => '/quotes/no-such-quote/preview', read: /FROM quotes \w+ LEFT JOIN contacts/ },
])(
  'the $kind preview, drawn outside the layout, shows the failure when its read finds the file damaged',
  async ({ path, read }) => {
    const location = await path();
    failFirstStatement(database, read, malformed);
    renderRoute(location);
    expect(await screen.findByText('The database could not be opened')).toBeTruthy();
    expect(screen.queryByText('Loading…')).toBeNull();
  },
);

test('a read that fails for another reason leaves the screen its own way of showing it', async () => {
  failFirstStatement(database, /^SELECT COUNT\(\*\) as total FROM invoices/);
  renderRoute('/invoices');
  expect(await screen.findByText('No invoices found')).toBeTruthy();
  expect(failureShown()).toBe(false);
});

test('a damaged re-read under a loaded editor keeps the form and what was typed', async () => {
  const id = await createInvoice(invoiceHeader({ number: 'INV-0001' }), [], false);
  const { queryClient } = renderRoute(`/invoices/${id}/edit`);
  const number = () => document.getElementById('invoice-number') as HTMLInputElement;
  await waitFor(() => expect(number().value).toBe('INV-0001'));
  fireEvent.change(number(), { target: { value: 'INV-0001-typed' } });

  failFirstStatement(database, /^SELECT \* FROM invoices WHERE id = \?$/, malformed);
  await returnToWindow(queryClient, ['invoice-edit', id], 'error');

  expect(failureShown()).toBe(false);
  expect(number().value).toBe('INV-0001-typed');
});

test.each([
  {
    editor: 'a loaded invoice editor',
    path: async () => `/invoices/${await createInvoice(invoiceHeader({ number: 'INV-0050' }), [], false)}/edit`,
    number: 'INV-0050',
    // Without lines it has no picker until one is added.
    addsLine: true,
  },
  // Its first line, and so the picker, comes with the proposed number.
  { editor: 'a new invoice', path: async () => '/invoices/new', number: 'INV-0001', addsLine: false },
])(
  "$editor keeps the form and what was typed when the product picker's first read finds the file damaged",
  async ({ path, number, addsLine }) => {
    const location = await path();
    failFirstStatement(database, /FROM products WHERE is_archived = 0/, malformed);
    const { router } = renderRoute(location);
    await waitFor(() => expect(field('invoice-number').value).toBe(number));
    fireEvent.change(field('invoice-number'), { target: { value: `${number}-typed` } });
    fireEvent.change(field('invoice-notes'), { target: { value: 'Typed before the failure' } });
    if (addsLine) fireEvent.click(screen.getByRole('button', { name: 'Add Line Item' }));

    await waitFor(() => expect(noticeShown()).toBe(true));
    expect(
      document.querySelector('[data-slot=database-failure-notice] [data-slot=database-failure-error]')?.textContent,
    ).toBe(malformed);
    expect(failureShown()).toBe(false);
    expect(field('invoice-number').value).toBe(`${number}-typed`);
    expect(field('invoice-notes').value).toBe('Typed before the failure');
    expect(screen.getByRole('button', { name: /Save Changes|Create Invoice/ })).toBeTruthy();

    // Once no form holds input, the failure takes the screen's place again.
    await act(() => router.navigate('/invoices'));
    expect(failureShown()).toBe(true);
    expect(noticeShown()).toBe(false);
    expect(screen.queryByText('No invoices found')).toBeNull();
  },
);
