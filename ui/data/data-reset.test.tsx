// @vitest-environment jsdom
import { QueryClient, QueryClientProvider, useQuery } from '@tanstack/react-query';
import { act, render, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeAll, describe, expect, test } from 'vitest';
import {
  allowInTheDatabase,
  recordCommands,
  refusedByTheDatabase,
  refuseInTheDatabase,
  writesSent,
} from '@/test/injected-failure';
import { useRealDatabase } from '@/test/sql-bridge';
import { setInvokeTransport } from './bridge';
import { resetAllData, resetStatements, useResetAllData } from './data-reset';
import { executeSql, selectRows } from './database';

const database = useRealDatabase();

const emptiedTables = [
  'payments',
  'line_items',
  'invoices',
  'quotes',
  'purchase_orders',
  'expenses',
  'contacts',
  'products',
];
const keptTables = ['categories', 'business_profile', 'app_settings', 'schema_migrations'];

// One row of every kind the reset deletes, lines under all three kinds of document included.
const businessRows = [
  "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('client-1', 'Thandi Mokoena', 'client', 'now', 'now')",
  "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('supplier-1', 'Parts Supplier', 'supplier', 'now', 'now')",
  "INSERT INTO products (id, name, category_id, created_at, updated_at) VALUES ('product-1', 'Support plan', 'cat-inc-01', 'now', 'now')",
  "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('invoice-1', 'INV-0007', '2026-03-05', '2026-04-04', 'client-1', 'now', 'now')",
  "INSERT INTO quotes (id, number, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ('quote-1', 'QUO-0003', '2026-03-05', '2026-04-04', 'client-1', 'now', 'now')",
  "INSERT INTO purchase_orders (id, number, issue_date, vendor_id, created_at, updated_at) VALUES ('po-1', 'PO-0002', '2026-03-05', 'supplier-1', 'now', 'now')",
  "INSERT INTO expenses (id, date, amount, vendor_id, category_id, linked_purchase_order_id, created_at, updated_at) VALUES ('expense-1', '2026-03-05', 99, 'supplier-1', 'cat-exp-01', 'po-1', 'now', 'now')",
  "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES ('payment-1', 'invoice-1', 50, '2026-03-06', 'now')",
  ...['invoice_id', 'quote_id', 'purchase_order_id'].map(
    (parent, index) =>
      `INSERT INTO line_items (id, ${parent}, product_id, item_description, created_at) VALUES ('line-${index}', '${['invoice-1', 'quote-1', 'po-1'][index]}', 'product-1', 'Support', 'now')`,
  ),
  "UPDATE business_profile SET name = 'Karoo Kitchens', bank_name = 'FNB', invoice_prefix = 'BILL-', invoice_next_number = 8, quote_next_number = 4, purchase_order_next_number = 3, updated_at = 'before the reset'",
  "UPDATE app_settings SET color_scheme = 'light', thousand_separator = '', show_advanced_features = 1",
];

const rowCount = async (table: string) => (await selectRows<{ n: number }>(`SELECT COUNT(*) as n FROM ${table}`))[0].n;
const rowCounts = async (tables: string[]) =>
  Object.fromEntries(await Promise.all(tables.map(async (table) => [table, await rowCount(table)])));
const keptRows = async () =>
  Object.fromEntries(
    await Promise.all(keptTables.map(async (table) => [table, await selectRows(`SELECT * FROM ${table} ORDER BY 1`)])),
  );

async function fillBook(): Promise<void> {
  for (const statement of businessRows) await executeSql(statement);
}

function withCache(queryClient: QueryClient) {
  return ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
}

describe('resetAllData', () => {
  let keptBefore: Record<string, unknown[]>;
  beforeAll(async () => {
    await fillBook();
    keptBefore = await keptRows();
  });

  test('sends its nine statements as one text', async () => {
    const sent = recordCommands(database);
    await resetAllData();
    setInvokeTransport(database.bridge.invoke);
    expect(writesSent(sent)).toEqual([
      { statements: resetStatements.map((sql) => sql.split(' ', 3).join(' ')), values: 0 },
    ]);
    await fillBook();
  });

  test.each(['payments', 'line_items', 'invoices', 'quotes', 'purchase_orders', 'expenses', 'contacts', 'products'])(
    'a failure while emptying %s leaves every table as it was',
    async (table) => {
      const before = { counts: await rowCounts(emptiedTables), kept: await keptRows() };
      await refuseInTheDatabase(database, table, 'DELETE');
      await expect(resetAllData()).rejects.toBe(refusedByTheDatabase);
      await allowInTheDatabase(database);
      expect({ counts: await rowCounts(emptiedTables), kept: await keptRows() }).toEqual(before);
      expect(before.counts).toEqual({
        payments: 1,
        line_items: 3,
        invoices: 1,
        quotes: 1,
        purchase_orders: 1,
        expenses: 1,
        contacts: 2,
        products: 1,
      });
    },
  );

  test('running it again empties every business table and restarts the counters, keeping everything else', async () => {
    await resetAllData();
    expect(await rowCounts(emptiedTables)).toEqual(Object.fromEntries(emptiedTables.map((table) => [table, 0])));
    const kept = await keptRows();
    expect(kept.categories).toHaveLength(19);
    expect(kept.categories).toEqual(keptBefore.categories);
    expect(kept.app_settings).toEqual(keptBefore.app_settings);
    expect(kept.schema_migrations).toEqual(keptBefore.schema_migrations);
    const [profileBefore] = keptBefore.business_profile as Record<string, unknown>[];
    expect(kept.business_profile).toEqual([
      { ...profileBefore, invoice_next_number: 1, quote_next_number: 1, purchase_order_next_number: 1 },
    ]);
  });

  test('a reset of a book holding only the seeded rows succeeds', async () => {
    await expect(resetAllData()).resolves.toBeUndefined();
  });
});

describe('useResetAllData', () => {
  test.each([
    { what: 'a reset that fails keeps the cache', fails: true, cachedAfter: ['invoices', 'app-settings'] },
    { what: 'a reset that succeeds drops every cached query', fails: false, cachedAfter: [] },
  ])('$what', async ({ fails, cachedAfter }) => {
    if (fails)
      setInvokeTransport(() =>
        Promise.reject('error returned from database: (code: 8) attempt to write a readonly database'),
      );
    const queryClient = new QueryClient();
    queryClient.setQueryData(['invoices', 'all', 1, 25, undefined], { data: [], total: 1 });
    queryClient.setQueryData(['app-settings'], { color_scheme: 'light' });
    const { result, unmount } = renderHook(useResetAllData, { wrapper: withCache(queryClient) });
    const outcome = await result.current.mutateAsync().then(
      () => 'done',
      (error: unknown) => error,
    );
    unmount();
    setInvokeTransport(database.bridge.invoke);
    expect(outcome === 'done').toBe(!fails);
    expect(
      queryClient
        .getQueryCache()
        .getAll()
        .map((query) => query.queryKey[0]),
    ).toEqual(cachedAfter);
  });

  // Read before the reset, an answer may come after it: the screen that asked must not show it. The
  // reader is a tree of its own, which the reset's progress does not render again.
  test('a mounted screen shows the book as the reset left it, also when an answer read before it comes later', async () => {
    await fillBook();
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const readNumbers = () => selectRows<{ number: string }>('SELECT number FROM invoices');
    function InvoiceNumbers() {
      const { data } = useQuery({ queryKey: ['invoices'], queryFn: readNumbers });
      return <output>{data ? data.map((row) => row.number).join(',') || 'none' : 'reading'}</output>;
    }
    const shown = render(<InvoiceNumbers />, { wrapper: withCache(queryClient) });
    await waitFor(() => expect(shown.container.textContent).toBe('INV-0007'));
    const { result } = renderHook(useResetAllData, { wrapper: withCache(queryClient) });

    const late = holdAnswer(/^SELECT number FROM invoices/);
    void queryClient.refetchQueries({ queryKey: ['invoices'] });
    await late.read;
    await act(() => result.current.mutateAsync());
    await late.deliver();
    await waitFor(() => expect(shown.container.textContent).toBe('none'));
    expect(queryClient.getQueryData(['invoices'])).toEqual([]);
  });
});

/** The first command matching `pattern` reaches the database at once; its answer waits for `deliver`. */
function holdAnswer(pattern: RegExp) {
  let read = () => {};
  let deliver = () => {};
  const wasRead = new Promise<void>((resolve) => (read = resolve));
  const delivered = new Promise<void>((resolve) => (deliver = resolve));
  let held = false;
  setInvokeTransport(async (command, args) => {
    const answer = database.bridge.invoke(command, args);
    const query = args && 'query' in args ? args.query : undefined;
    if (held || typeof query !== 'string' || !pattern.test(query)) return answer;
    held = true;
    const value = await answer;
    read();
    await delivered;
    return value;
  });
  return {
    read: wasRead,
    /** Lets the held answer go, and waits until it has reached the caller. */
    deliver: async () => {
      deliver();
      await new Promise((resolve) => setTimeout(resolve, 0));
    },
  };
}
