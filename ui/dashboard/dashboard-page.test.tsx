// @vitest-environment jsdom
import { fireEvent, waitFor } from '@testing-library/react';
import { beforeAll, expect, test } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { executeSql } from '@/data/database';
import { insertCustomer } from '@/test/invoice-fixtures';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();
useScreenTests(database);

beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql("UPDATE business_profile SET default_currency = 'USD'");
  const invoices = [
    ['inv-1', 'INV-0001', 'partiallyPaid', 'EUR'],
    ['inv-2', 'INV-0002', 'overdue', 'ZAR'],
  ];
  for (const [index, [id, number, status, currency]] of invoices.entries()) {
    await executeSql(
      "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, currency, created_at, updated_at) VALUES (?, ?, ?, '2020-03-01', '2020-03-31', 'customer-1', ?, ?, ?)",
      [id, number, status, currency, `2026-03-0${index + 1}T08:00:00.000Z`, 'now'],
    );
  }
  await executeSql(
    "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ('line-1', 'inv-1', 'Work', 10, 123.4, 15, 'now')",
  );
});

const texts = (selector: string) => [...document.querySelectorAll(selector)].map((element) => element.textContent);

test('the recent invoices do not wait for the figures, which show zeros in the business currency meanwhile', async () => {
  // The four figures never answer; everything else reads the database.
  setInvokeTransport((command, args) =>
    String((args as { query?: string })?.query).includes(' as val ')
      ? new Promise(() => {})
      : database.bridge.invoke(command, args),
  );
  const { router } = renderRoute('/');
  await waitFor(() => expect(texts('[data-slot=recent-invoice-row]')).toHaveLength(2));
  await waitFor(() => expect(texts('[data-slot=dashboard-kpi-value]')).toEqual(['$ 0.00', '0', '$ 0.00', '0']));
  expect(document.querySelector('[data-slot=dashboard-figures]')?.getAttribute('data-state')).toBe('pending');
  expect(texts('[data-slot=recent-invoice-row]')).toEqual([
    'INV-0002Thandi Mokoena2020-03-31OverdueR 0.00',
    'INV-0001Thandi Mokoena2020-03-31Partial€ 1,419.10',
  ]);
  expect(document.querySelector('[data-slot=recent-invoice-row] [data-slot=badge]')?.getAttribute('data-variant')).toBe(
    'destructive',
  );
  fireEvent.click(document.querySelectorAll('[data-slot=recent-invoice-row]')[1]);
  expect(router.state.location.pathname).toBe('/invoices/inv-1');
});

test('the figures arrive in the business currency', async () => {
  renderRoute('/');
  await waitFor(() =>
    expect(document.querySelector('[data-slot=dashboard-figures]')?.getAttribute('data-state')).toBe('loaded'),
  );
  expect(texts('[data-slot=dashboard-kpi-value]')).toEqual(['$ 1,419.10', '2', '$ 0.00', '0']);
});
