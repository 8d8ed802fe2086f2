// @vitest-environment jsdom
import { notifyManager } from '@tanstack/react-query';
import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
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

test('a first read that finds the file damaged shows the failure in place of the screen', async () => {
  failFirstStatement(database, /^SELECT COUNT\(\*\) as total FROM invoices/, malformed);
  renderRoute('/invoices');
  expect(await screen.findByText('The database could not be opened')).toBeTruthy();
  expect(document.querySelector('[data-slot=database-failure-error]')?.textContent).toBe(malformed);
  expect(document.querySelector('[data-slot=sidebar]')).not.toBeNull();
  expect(screen.queryByText('No invoices found')).toBeNull();
});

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
