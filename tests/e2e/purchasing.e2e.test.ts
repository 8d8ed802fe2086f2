// The purchase order and expense lists on the real program: empty at first, then over rows that only
// another program writes, filtered by tab and search, and opening the placeholder detail screens.

import { By } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import { expectTexts, useSession, type App } from './harness';

const session = useSession();
const { execute } = session;
let app: App;
beforeAll(() => void (app = session.app));

const expectRows = (slot: string, expected: string[]) => expectTexts(app, `[data-slot=${slot}]`, expected);

async function open(path: string): Promise<void> {
  await app.driver.get(`quorvex://localhost${path}`);
  await app.waitForInterface();
}

const newButtonEnabled = async (name: string) => (await app.byRole('button', name)).isEnabled();

test('a book this program wrote has neither purchase orders nor expenses', async () => {
  await open('/purchase-orders');
  await app.byText('No purchase orders found');
  expect(await newButtonEnabled('New PO')).toBe(false);
  expect(await app.driver.findElements(By.css('[data-slot=pagination-bar]'))).toEqual([]);
  await open('/expenses');
  await app.byText('No expenses found');
  expect(await newButtonEnabled('New Expense')).toBe(false);
});

describe('over rows written elsewhere', () => {
  beforeAll(async () => {
    const now = new Date().toISOString();
    await execute(
      "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('s-1', 'Karoo Timber', 'supplier', ?, ?)",
      [now, now],
    );
    await execute(
      'INSERT INTO purchase_orders (id, number, status, issue_date, expected_delivery_date, vendor_id, currency, created_at, updated_at) VALUES ' +
        "('po-1', 'PO-0001', 'sent', '2026-03-01', '2026-03-10', 's-1', 'USD', ?, ?), ('po-2', 'PO-0002', 'partiallyReceived', '2026-03-02', NULL, NULL, 'ZAR', ?, ?)",
      [now, now, now, now],
    );
    // 10 % off 200 net and its VAT: 207.00, where the lines alone come to 230.00.
    await execute(
      'INSERT INTO purchase_orders (id, number, status, issue_date, currency, discount_percent, created_at, updated_at) VALUES ' +
        "('po-3', 'PO-0003', 'acknowledged', '2026-03-03', 'ZAR', 10, ?, ?)",
      [now, now],
    );
    await execute(
      'INSERT INTO line_items (id, purchase_order_id, item_description, quantity, unit_price, tax_rate, created_at) VALUES ' +
        "('l-1', 'po-1', 'Pine', 10, 100, 15, ?), ('l-2', 'po-3', 'Nails', 2, 100, 15, ?)",
      [now, now],
    );
    await execute(
      'INSERT INTO expenses (id, date, amount, tax_amount, reference, notes, status, vendor_id, category_id, created_at, updated_at) VALUES ' +
        "('e-1', '2026-03-03', 1150, 150, 'TIMBER-7', '', 'approved', 's-1', 'cat-exp-01', ?, ?), ('e-2', '2026-03-04', 50, 0, 'PARKING', 'Airport', 'pending', NULL, NULL, ?, ?)",
      [now, now, now, now],
    );
  });

  test('purchase orders: all, a tab, a search and a row that opens its placeholder', async () => {
    await open('/purchase-orders');
    await expectRows('purchase-order-row', [
      'PO-00032026-03-03—AcknowledgedR 207.00',
      'PO-00022026-03-02—PartiallyReceivedR 0.00',
      'PO-0001Karoo Timber2026-03-012026-03-10Sent$ 1,150.00',
    ]);
    await app.click(await app.byRole('tab', 'Sent'));
    await expectRows('purchase-order-row', ['PO-0001Karoo Timber2026-03-012026-03-10Sent$ 1,150.00']);
    await app.click(await app.byRole('tab', 'All'));
    await app.type(await app.byRole('searchbox', 'Search purchase orders'), 'karoo');
    await expectRows('purchase-order-row', ['PO-0001Karoo Timber2026-03-012026-03-10Sent$ 1,150.00']);
    await app.click(await app.byText('PO-0001'));
    await app.byText('Purchase Order Detail');
    await app.byText('ID: po-1 — coming soon');
  });

  test('expenses: the business currency, a dash for what is missing, and a search in the notes', async () => {
    await open('/expenses');
    await expectRows('expense-row', [
      '2026-03-04——PARKINGPendingR 50.00R 0.00',
      `2026-03-03Karoo Timber${await categoryName()}TIMBER-7ApprovedR 1,150.00R 150.00`,
    ]);
    await app.type(await app.byRole('searchbox', 'Search expenses'), 'AIRPORT');
    await expectRows('expense-row', ['2026-03-04——PARKINGPendingR 50.00R 0.00']);
    await app.click(await app.byText('PARKING'));
    await app.byText('ID: e-2 — coming soon');
  });
});

async function categoryName(): Promise<string> {
  const [row] = (await app.select("SELECT name FROM categories WHERE id = 'cat-exp-01'")) as { name: string }[];
  return row.name;
}
