// How the tables draw on the real program, read by geometry: figures, dates and numbers stay on one
// line in their cells, the line-items grid keeps its heads over their columns in a small window and
// scrolls sideways in its own box, the purchasing search box takes the free width up to 20rem, and
// every list keeps rows of one line with long names and heads that never wrap.

import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import { textLines, useSession, type App } from './harness';

const session = useSession();
const { execute } = session;
let app: App;

const stamp = '2026-03-05T10:00:00.000Z';
const longName = 'Kloof Street Deli (Pty) Ltd, Gardens Branch, Upper Kloof Street, Cape Town Central';
const longEmail = 'accounts.payable.gardens.branch@kloofstreetdeli-upperkloofstreet.co.za';
const longCategory = 'Plumbing Supplies, Fittings, Geysers and Solar Water Heating Installations';
const longReference = 'Supplier invoice 2026/11/0042 for geyser elements, thermostats and pressure valves';
// Numbers, codes and phone numbers are typed freely too.
const longNumber = (prefix: string) => `${prefix}-2026-03-KLOOF-STREET-DELI-GARDENS-BRANCH-0001`;
const longSku = 'GEYSER-ELEMENT-3KW-WITH-THERMOSTAT-AND-FLANGE-KIT';
const longPhone = '+27 21 555 0101 ext 4455, after hours 082 555 6789 (Thandi)';

async function setWindow(width: number, height: number): Promise<void> {
  await app.driver.manage().window().setRect({ width, height });
  await app.driver.wait(
    async () => (await app.script<number>('return window.innerWidth')) === width,
    10_000,
    `the window to be ${width} wide`,
  );
}

async function open(path: string): Promise<void> {
  await app.driver.get(`quorvex://localhost${path}`);
  await app.waitForInterface();
}

beforeAll(async () => {
  app = session.app;
  // Grouped with blanks, the way the fault showed: every blank is a place a cell could break.
  await execute(
    "UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ',', show_advanced_features = 1",
  );
  await execute(
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-long', ?, 'client', ?, ?)",
    [longName, stamp, stamp],
  );
  await execute(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) ' +
      "VALUES ('inv-wide', 'MP-INV-0002', 'sent', '2026-11-30', '2026-12-30', 'c-long', ?, ?)",
    [stamp, stamp],
  );
  const lines = [
    ['Galvanised steel mesh fencing, supplied and installed along the northern boundary wall', 6, 575, 'metre'],
    ['Project management and site supervision for the whole of the works', 1, 1231117.5, ''],
  ] as const;
  for (const [position, [description, quantity, price, unit]] of lines.entries()) {
    await execute(
      'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, unit, tax_rate, sort_order, created_at) ' +
        'VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)',
      [`wide-line-${position}`, 'inv-wide', description, quantity, price, unit, position, stamp],
    );
  }
  await execute(
    'INSERT INTO purchase_orders (id, number, status, issue_date, expected_delivery_date, vendor_id, created_at, updated_at) ' +
      "VALUES ('po-wide', 'MP-PO-0002', 'sent', '2026-11-30', '2026-12-30', 'c-long', ?, ?)",
    [stamp, stamp],
  );
  await execute(
    'INSERT INTO line_items (id, purchase_order_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) ' +
      "VALUES ('po-wide-line', 'po-wide', 'Mesh', 1, 123456789012.5, 0, 0, ?)",
    [stamp],
  );
  await execute(
    'INSERT INTO expenses (id, date, amount, tax_amount, vendor_id, created_at, updated_at) ' +
      "VALUES ('exp-wide', '2026-12-30', 123456789012.5, 161030.54, 'c-long', ?, ?)",
    [stamp, stamp],
  );
  await execute(
    'INSERT INTO products (id, name, sku, unit_price, cost, created_at, updated_at) ' +
      "VALUES ('prod-wide', ?, 'MP-SKU-0002', 1234567.5, 987654.25, ?, ?)",
    [longName, stamp, stamp],
  );
  // Long texts in every list's free-text columns, beside a phone number that must stay whole.
  await execute('UPDATE contacts SET email = ?, phone = ? WHERE id = ?', [longEmail, '+27 21 555 0101', 'c-long']);
  await execute(
    'INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at) ' +
      "VALUES ('quote-long', 'MP-QUO-0002', 'sent', '2026-11-30', '2026-12-30', 'c-long', ?, ?)",
    [stamp, stamp],
  );
  await execute(
    "INSERT INTO categories (id, name, type, sort_order, created_at) VALUES ('cat-long', ?, 'expense', 0, ?)",
    [longCategory, stamp],
  );
  await execute("UPDATE products SET category_id = 'cat-long' WHERE id = 'prod-wide'");
  await execute("UPDATE expenses SET category_id = 'cat-long', reference = ? WHERE id = 'exp-wide'", [longReference]);
  await execute(
    "INSERT INTO contacts (id, display_name, phone, role, created_at, updated_at) VALUES ('c-phone', 'Thandi', ?, 'client', ?, ?)",
    [longPhone, stamp, stamp],
  );
  for (const [table, prefix, party, secondDate] of [
    ['invoices', 'INV', 'contact_id', 'due_date'],
    ['quotes', 'QUO', 'contact_id', 'expiry_date'],
    ['purchase_orders', 'PO', 'vendor_id', 'expected_delivery_date'],
  ]) {
    await execute(
      `INSERT INTO ${table} (id, number, status, issue_date, ${secondDate}, ${party}, created_at, updated_at) ` +
        "VALUES (?, ?, 'sent', '2026-11-29', '2026-12-29', 'c-long', ?, ?)",
      [`${table}-long-number`, longNumber(prefix), stamp, stamp],
    );
  }
  await execute(
    "INSERT INTO products (id, name, sku, unit_price, created_at, updated_at) VALUES ('prod-code', 'Element', ?, 1, ?, ?)",
    [longSku, stamp, stamp],
  );
  await setWindow(1024, 700);
});

afterAll(() => app?.driver.manage().window().setRect({ width: 1280, height: 800 }));

// For each text, the number of lines it takes in the table cell that holds it alone.
async function linesOfCells(table: string, texts: string[]): Promise<(number | 'missing')[]> {
  const cells = await textLines(app, `${table} td`);
  return texts.map((text) => cells.find((cell) => cell.text === text)?.lines ?? 'missing');
}

describe('at 1024 x 700, cells keep their text on one line', () => {
  test.each([
    {
      screen: 'the dashboard',
      path: '/',
      table: '[data-slot=recent-invoices]',
      texts: ['MP-INV-0002', '2026-12-30', 'R 1 234 567,50'],
    },
    {
      screen: 'the invoice list',
      path: '/invoices',
      table: '[data-slot=invoice-list]',
      texts: ['MP-INV-0002', '2026-11-30', '2026-12-30', 'R 1 234 567,50'],
    },
    {
      screen: 'the invoice detail',
      path: '/invoices/inv-wide',
      table: '[data-slot=document-lines]',
      texts: ['6 metre', 'R 575,00', 'R 3 450,00', 'R 1 231 117,50'],
    },
    {
      screen: 'the purchase-order list',
      path: '/purchase-orders',
      table: '[data-slot=purchase-order-list]',
      texts: ['MP-PO-0002', '2026-11-30', '2026-12-30', 'R 123 456 789 012,50'],
    },
    {
      screen: 'the expense list',
      path: '/expenses',
      table: '[data-slot=expense-list]',
      texts: ['2026-12-30', 'R 123 456 789 012,50', 'R 161 030,54'],
    },
    {
      screen: 'the product list',
      path: '/products',
      table: '[data-slot=product-list-page]',
      texts: ['MP-SKU-0002', 'R 1 234 567,50', 'R 987 654,25'],
    },
  ])('$screen', async ({ path, table, texts }) => {
    await open(path);
    await app.driver.wait(
      async () => !(await linesOfCells(table, texts)).includes('missing'),
      10_000,
      `the cells of ${table}`,
    );
    expect(await linesOfCells(table, texts)).toEqual(texts.map(() => 1));
  });
});

// Runs in the page: where the text of each head of the line-items grid lies, beside the column of
// the cell under it in the first line; the width of that line's Description field; and the widths
// of the box that scrolls the grid sideways and of the page.
const gridGeometryScript = `
  const editor = document.querySelector('[data-slot=line-items-editor]');
  const heads = [...[...editor.querySelectorAll('span')].find((span) => span.textContent === 'Description').parentElement.children];
  const description = editor.querySelector('[data-slot=line-item-row] [aria-label=Description]');
  const cells = [...description.parentElement.children];
  const textEdges = (element) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const rect = range.getBoundingClientRect();
    return [Math.round(rect.left), Math.round(rect.right)];
  };
  const edges = (element) => { const rect = element.getBoundingClientRect(); return [Math.round(rect.left), Math.round(rect.right)]; };
  // The nearest box that scrolls sideways, if it is the grid's own.
  let scroller = description.parentElement;
  while (scroller !== editor && !['auto', 'scroll'].includes(getComputedStyle(scroller).overflowX)) scroller = scroller.parentElement;
  if (scroller === editor) scroller = null;
  const page = document.scrollingElement;
  return {
    columns: heads.map((head, column) => ({ head: head.textContent, text: textEdges(head), cell: edges(cells[column]) }))
      .filter(({ head }) => head !== ''),
    description: Math.round(description.getBoundingClientRect().width),
    scroller: scroller && { scrollWidth: scroller.scrollWidth, clientWidth: scroller.clientWidth },
    page: { scrollWidth: page.scrollWidth, innerWidth: window.innerWidth },
  };
`;

test('at 1024 x 700 the line-items grid keeps its heads over their columns and a usable Description, scrolling sideways', async () => {
  await open('/invoices/inv-wide/edit');
  await app.driver.wait(
    async () =>
      (await app.script<number>('return document.querySelectorAll("[data-slot=line-item-row]").length')) === 2,
    10_000,
    'the two lines',
  );
  const { columns, description, scroller, page } = await app.script<{
    columns: { head: string; text: number[]; cell: number[] }[];
    description: number;
    scroller: { scrollWidth: number; clientWidth: number } | null;
    page: { scrollWidth: number; innerWidth: number };
  }>(gridGeometryScript);
  const placed = columns.map(({ head, text, cell }) => ({ head, within: text[0] >= cell[0] && text[1] <= cell[1] }));
  expect(placed).toEqual(columns.map(({ head }) => ({ head, within: true })));
  // 12rem: room for a few words of a description.
  expect(description).toBeGreaterThanOrEqual(192);
  // The grid is wider than its box, which scrolls it; the page itself does not scroll sideways.
  expect(scroller).not.toBeNull();
  expect(scroller!.scrollWidth).toBeGreaterThan(scroller!.clientWidth);
  expect(page.scrollWidth).toBeLessThanOrEqual(page.innerWidth);
});

// Runs in the page: the search box's width, and the room the toolbar leaves unused before its new
// button.
const searchGeometryScript = `
  const search = document.querySelector('[data-slot=purchase-order-list] input[type=search]');
  const toolbar = search.closest('[data-slot=purchase-order-list] > div');
  const newButton = toolbar.lastElementChild;
  const end = Math.max(...[...toolbar.firstElementChild.children].map((item) => item.getBoundingClientRect().right));
  const gap = parseFloat(getComputedStyle(toolbar).columnGap);
  return { width: Math.round(search.getBoundingClientRect().width), unused: Math.round(newButton.getBoundingClientRect().left - gap - end) };
`;

test.each([1280, 1024])('at %i wide the purchase-order search takes the free width, at most 20rem', async (width) => {
  await setWindow(width, 700);
  await open('/purchase-orders');
  await app.byText('MP-PO-0002');
  const { width: searchWidth, unused } = await app.script<{ width: number; unused: number }>(searchGeometryScript);
  expect(searchWidth).toBe(Math.min(320, searchWidth + unused));
  if (width === 1280) expect(searchWidth).toBe(320);
});

// Runs in the page: for each long text, the cell that holds it: its title, whether it is cut with
// an ellipsis, and whether it runs past its cell or is clipped without one.
const longTextsScript = `
  const [selector, texts] = arguments;
  const cells = [...document.querySelectorAll(selector + ' td')];
  return texts.map((text) => {
    const cell = cells.find((candidate) => candidate.textContent.trim() === text);
    if (!cell) return 'missing';
    // Text wider than its box is either cut with an ellipsis or, the fault, drawn past it or clipped bare.
    const over = [cell, ...cell.querySelectorAll('*')].filter((inner) => inner.scrollWidth > inner.clientWidth);
    const cut = over.some((inner) => getComputedStyle(inner).textOverflow === 'ellipsis');
    const textBox = document.createRange();
    textBox.selectNodeContents(cell);
    const spills = !cut && textBox.getBoundingClientRect().right > cell.getBoundingClientRect().right + 1;
    return { title: cell.title, cut, bare: !cut && (spills || over.length > 0) };
  });
`;

describe.each([
  [1024, 700],
  [1280, 800],
])('at %i x %i, long texts keep every list to rows of one line', (width, height) => {
  beforeAll(() => setWindow(width, height));

  test.each([
    {
      screen: 'the customer list',
      path: '/customers',
      list: 'contact-list-page',
      texts: [longName, longEmail, longPhone],
    },
    { screen: 'the invoice list', path: '/invoices', list: 'invoice-list', texts: [longName, longNumber('INV')] },
    { screen: 'the quote list', path: '/quotes', list: 'quote-list', texts: [longName, longNumber('QUO')] },
    { screen: 'the dashboard', path: '/', list: 'recent-invoices', texts: [longName, longNumber('INV')] },
    {
      screen: 'the product list',
      path: '/products',
      list: 'product-list-page',
      texts: [longName, longCategory, longSku],
    },
    { screen: 'the category list', path: '/categories', list: 'category-list-page', texts: [longCategory] },
    {
      screen: 'the purchase-order list',
      path: '/purchase-orders',
      list: 'purchase-order-list',
      texts: [longName, longNumber('PO')],
    },
    {
      screen: 'the expense list',
      path: '/expenses',
      list: 'expense-list',
      texts: [longName, longCategory, longReference],
    },
  ])('$screen', async ({ path, list, texts }) => {
    await open(path);
    const selector = `[data-slot=${list}]`;
    await app.driver.wait(
      async () => !(await app.script<unknown[]>(longTextsScript, selector, texts)).includes('missing'),
      10_000,
      `the long texts in ${selector}`,
    );
    const held = await app.script<unknown[]>(longTextsScript, selector, texts);
    const cells = await textLines(app, `${selector} th, ${selector} td`);
    expect(cells.filter(({ lines }) => lines > 1)).toEqual([]);
    // At 1280 px a text may fit whole; at 1024 px none of these does.
    expect(held).toEqual(
      texts.map((text) => ({ title: text, cut: width === 1024 ? true : expect.any(Boolean), bare: false })),
    );
  });
});
