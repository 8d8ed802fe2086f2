import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import { lineItemsInsert } from '@/documents/lines/line-items';
import { lineValues } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { listExpenses } from './expense-data';
import { listPurchaseOrders } from './purchase-order-data';
import { expenseStatusTabs, purchaseOrderStatusTabs } from './purchasing-status';

useRealDatabase();

const suppliers = { 'supplier-1': 'Karoo Timber', 'supplier-2': 'Bergh Brothers' } as const;
type SupplierId = keyof typeof suppliers | null;

const purchaseOrders: { id: string; status: string; vendor: SupplierId; issued: string }[] = [
  { id: 'po-1', status: 'draft', vendor: 'supplier-1', issued: '2026-03-01' },
  { id: 'po-2', status: 'sent', vendor: 'supplier-2', issued: '2026-03-02' },
  { id: 'po-3', status: 'partiallyReceived', vendor: 'supplier-1', issued: '2026-03-03' },
  { id: 'po-4', status: 'received', vendor: null, issued: '2026-03-04' },
  { id: 'po-5', status: 'billed', vendor: 'supplier-2', issued: '2026-03-05' },
  { id: 'po-6', status: 'void', vendor: 'supplier-1', issued: '2026-03-06' },
];

const expenses: {
  id: string;
  status: string;
  vendor: SupplierId;
  reference: string;
  notes: string;
  date: string;
  category: string | null;
}[] = [
  {
    id: 'ex-1',
    status: 'pending',
    vendor: 'supplier-1',
    reference: 'TIMBER-77',
    notes: '',
    date: '2026-03-01',
    category: 'cat-exp-01',
  },
  {
    id: 'ex-2',
    status: 'approved',
    vendor: null,
    reference: 'FUEL-1',
    notes: 'Trip to the timber yard',
    date: '2026-03-02',
    category: null,
  },
  {
    id: 'ex-3',
    status: 'reconciled',
    vendor: 'supplier-2',
    reference: 'B-100',
    notes: '',
    date: '2026-03-03',
    category: 'cat-exp-02',
  },
  {
    id: 'ex-4',
    status: 'pending',
    vendor: 'supplier-2',
    reference: '50%_OFF',
    notes: 'Sale',
    date: '2026-03-04',
    category: null,
  },
];

beforeAll(async () => {
  for (const [id, name] of Object.entries(suppliers)) {
    await executeSql(
      "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES (?, ?, 'supplier', 'now', 'now')",
      [id, name],
    );
  }
  for (const [index, po] of purchaseOrders.entries()) {
    await executeSql(
      "INSERT INTO purchase_orders (id, number, status, issue_date, vendor_id, currency, discount_percent, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 'USD', 10, 'now', 'now')",
      [po.id, `PO-000${index + 1}`, po.status, po.issued, po.vendor],
    );
  }
  // An inclusive line of 115 and an exclusive one of 2 × 100 at 50 % off plus VAT, 115: 230 in all,
  // 207 after the order's own 10 % (200 net less 20, and 27 VAT).
  const lines = [
    lineValues({ unit_price: 115, is_tax_inclusive: 1 }),
    lineValues({ quantity: 2, unit_price: 100, discount_percent: 50 }),
  ];
  const insert = lineItemsInsert('purchase_order_id', 'po-3', lines, 'now')!;
  await executeSql(insert.sql, insert.params);
  for (const expense of expenses) {
    await executeSql(
      'INSERT INTO expenses (id, date, amount, tax_amount, reference, notes, status, vendor_id, category_id, created_at, updated_at) ' +
        "VALUES (?, ?, 115, 15, ?, ?, ?, ?, ?, 'now', 'now')",
      [expense.id, expense.date, expense.reference, expense.notes, expense.status, expense.vendor, expense.category],
    );
  }
});

const searches = [undefined, '', 'timber', 'BERGH', 'po-000', '%', '_', 'nothing like it'];
const vendorName = (vendor: SupplierId) => (vendor ? suppliers[vendor] : '');
// LIKE '%text%' as SQLite reads it: ASCII letters in either case, "%" any run, "_" any one character.
const likeMatches = (text: string | undefined, value: string) =>
  !text ||
  new RegExp(
    text
      .replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
      .replace(/%/g, '.*')
      .replace(/_/g, '.'),
    'i',
  ).test(value);
const byDateDesc = <Row>(rows: Row[], date: (row: Row) => string) =>
  [...rows].sort((a, b) => date(b).localeCompare(date(a)));

describe('listPurchaseOrders', () => {
  const cases = purchaseOrderStatusTabs.flatMap((status) => searches.map((search) => ({ status, search })));
  test.each(cases)('$status, search $search', async ({ status, search }) => {
    const expected = byDateDesc(
      purchaseOrders.filter(
        (po, index) =>
          (status === 'all' || po.status === status) &&
          (likeMatches(search, `PO-000${index + 1}`) ||
            (po.vendor !== null && likeMatches(search, vendorName(po.vendor)))),
      ),
      (po) => po.issued,
    ).map((po) => po.id);
    const result = await listPurchaseOrders({ status, search });
    expect(result.data.map((row) => row.id)).toEqual(expected);
    expect(result.total).toBe(expected.length);
  });

  test("rows carry the supplier and the total after the order's own discount", async () => {
    const { data } = await listPurchaseOrders({ status: 'all', search: 'PO-000' });
    expect(data.find((row) => row.id === 'po-3')).toEqual({
      id: 'po-3',
      number: 'PO-0003',
      vendor_name: 'Karoo Timber',
      issue_date: '2026-03-03',
      expected_delivery_date: null,
      status: 'partiallyReceived',
      currency: 'USD',
      total: 207,
    });
    expect(data.find((row) => row.id === 'po-4')).toMatchObject({ vendor_name: null, total: 0 });
  });

  test('a page holds its slice and the count of all matching rows', async () => {
    const pages = await Promise.all(
      [1, 2, 3, 4].map((page) => listPurchaseOrders({ status: 'all', page, pageSize: 2 })),
    );
    expect(pages.map((page) => page.data.map((row) => row.id))).toEqual([
      ['po-6', 'po-5'],
      ['po-4', 'po-3'],
      ['po-2', 'po-1'],
      [],
    ]);
    expect(pages.map((page) => page.total)).toEqual([6, 6, 6, 6]);
  });
});

describe('listExpenses', () => {
  const cases = expenseStatusTabs.flatMap((status) => searches.map((search) => ({ status, search })));
  test.each(cases)('$status, search $search', async ({ status, search }) => {
    const expected = byDateDesc(
      expenses.filter(
        (expense) =>
          (status === 'all' || expense.status === status) &&
          (likeMatches(search, expense.reference) ||
            likeMatches(search, expense.notes) ||
            (expense.vendor !== null && likeMatches(search, vendorName(expense.vendor)))),
      ),
      (expense) => expense.date,
    ).map((expense) => expense.id);
    const result = await listExpenses({ status, search });
    expect(result.data.map((row) => row.id)).toEqual(expected);
    expect(result.total).toBe(expected.length);
  });

  test('rows carry the supplier and the category with its colour, null where there is none', async () => {
    const { data } = await listExpenses({ status: 'all' });
    expect(data.find((row) => row.id === 'ex-1')).toEqual({
      id: 'ex-1',
      date: '2026-03-01',
      amount: 115,
      tax_amount: 15,
      reference: 'TIMBER-77',
      status: 'pending',
      vendor_name: 'Karoo Timber',
      category_name: expect.any(String),
      category_color: expect.stringMatching(/^#/),
    });
    expect(data.find((row) => row.id === 'ex-2')).toMatchObject({
      vendor_name: null,
      category_name: null,
      category_color: null,
    });
  });
});
