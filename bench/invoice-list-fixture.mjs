// The benchmark database of the invoice list, the dashboard and the scale benchmark: invoices with
// three lines each over 1,000 customers, a payment for each paid or partly paid invoice, and
// quotes, written by the real SQL command set (so the migration is applied and recorded and the
// screens' indexes made) in five statements, each its own transaction. Built once per build
// directory and size and copied for every run.
import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';

const fixtureVersion = 'v3';
/** The size of the invoice list and dashboard benchmarks. */
export const listScale = { invoices: 100_000, quotes: 20_000 };
export const searchLetter = 'a';
const applicationId = 'za.co.quorvex.app';
const stamp = "'2026-01-01T00:00:00.000Z'";

const customerNames = [
  'Thandi Mokoena',
  'Sipho Dlamini',
  'Parts, Tools & Co',
  'Karoo Kitchens',
  'Umhlanga Surf',
  "Jo''burg Joinery",
  'Zulu Zest',
  'Bergh Brothers',
];

function seedStatements({ invoices, quotes }) {
  const lines = invoices * 3;
  return [
    `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 1000)
     INSERT INTO contacts (id, display_name, email, created_at, updated_at)
     SELECT 'bench-contact-' || n,
       (CASE n % 8 ${customerNames.map((name, index) => `WHEN ${index} THEN '${name}'`).join(' ')} END) || ' ' || n,
       'c' || n || '@example.co.za', ${stamp}, ${stamp}
     FROM seq`,
    // About a ninth of the invoices share each issue date; one in ten is void. Paid invoices were
    // paid over the 120 days before the fixture was built, so some fall in the current month.
    `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ${invoices})
     INSERT INTO invoices (id, number, status, issue_date, due_date, paid_at, contact_id, discount_percent, created_at, updated_at)
     SELECT 'bench-invoice-' || n, 'INV-' || printf('%07d', n),
       CASE n % 10 WHEN 0 THEN 'void' WHEN 1 THEN 'paid' WHEN 2 THEN 'draft' WHEN 3 THEN 'overdue'
         WHEN 4 THEN 'partiallyPaid' ELSE 'sent' END,
       date('2018-01-01', '+' || (n % 3000) || ' days'), date('2018-01-31', '+' || (n % 3000) || ' days'),
       CASE n % 10 WHEN 1 THEN strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (n % 120) || ' days') END,
       'bench-contact-' || (1 + n % 1000), (n % 3) * 5,
       strftime('%Y-%m-%dT%H:%M:%fZ', '2018-01-01', '+' || n || ' minutes'), ${stamp}
     FROM seq`,
    `WITH RECURSIVE seq(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM seq WHERE n < ${lines - 1})
     INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive,
       discount_percent, sort_order, created_at)
     SELECT 'bench-line-' || n, 'bench-invoice-' || (1 + n / 3), 'Line ' || n, 1 + n % 5, 10 + n % 97, 15, n % 2,
       (n % 4) * 2.5, n % 3, ${stamp}
     FROM seq`,
    `INSERT INTO payments (id, invoice_id, amount, date, created_at)
     SELECT 'bench-payment-' || substr(id, 15), id, 100, issue_date, ${stamp}
     FROM invoices WHERE status IN ('paid', 'partiallyPaid')`,
    `WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < ${quotes})
     INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, created_at, updated_at)
     SELECT 'bench-quote-' || n, 'QUO-' || printf('%06d', n),
       CASE n % 6 WHEN 0 THEN 'draft' WHEN 1 THEN 'sent' WHEN 2 THEN 'accepted' WHEN 3 THEN 'declined'
         WHEN 4 THEN 'expired' ELSE 'invoiced' END,
       date('2018-01-01', '+' || (n % 3000) || ' days'), date('2018-01-31', '+' || (n % 3000) || ' days'),
       'bench-contact-' || (1 + n % 1000), ${stamp}, ${stamp}
     FROM seq`,
  ];
}

// Speaks the sql-bridge's JSON lines.
export function startSqlBridge(buildDir, configHome) {
  const child = spawn(path.join(buildDir, 'native', 'schema', 'sql-bridge'), [], {
    env: { ...process.env, XDG_CONFIG_HOME: configHome, HOME: path.dirname(configHome) },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const waiting = new Map();
  let nextId = 1;
  createInterface({ input: child.stdout }).on('line', (line) => {
    const answer = JSON.parse(line);
    const pending = waiting.get(answer.id);
    waiting.delete(answer.id);
    if (answer.ok) pending.resolve(answer.value);
    else pending.reject(new Error(answer.error));
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    call(command, args) {
      const id = nextId++;
      child.stdin.write(`${JSON.stringify({ id, command, args })}\n`);
      return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
    },
    async stop() {
      child.stdin.end();
      await exited;
    },
  };
}

/** The database file inside a configuration directory, where the program looks for it. */
export function databaseFile(configHome) {
  return path.join(configHome, applicationId, 'brellin.db');
}

async function buildFixture(buildDir, cacheDir, scale) {
  rmSync(cacheDir, { recursive: true, force: true });
  const configHome = path.join(cacheDir, 'config');
  mkdirSync(configHome, { recursive: true });
  const bridge = startSqlBridge(buildDir, configHome);
  const db = await bridge.call('plugin:sql|load', { db: 'sqlite:brellin.db' });
  for (const query of seedStatements(scale)) await bridge.call('plugin:sql|execute', { db, query, values: [] });
  const count = async (search) => {
    const where = search ? ' AND (i.number LIKE ? OR c.display_name LIKE ?)' : '';
    const values = search ? [`%${search}%`, `%${search}%`] : [];
    const [row] = await bridge.call('plugin:sql|select', {
      db,
      query: `SELECT COUNT(*) AS total FROM invoices i LEFT JOIN contacts c ON c.id = i.contact_id WHERE i.status != 'void'${where}`,
      values,
    });
    return row.total;
  };
  const totals = { all: await count(), search: await count(searchLetter) };
  // Closing the pools checkpoints the write-ahead log into the file, so the file alone is the copy.
  await bridge.stop();
  writeFileSync(path.join(cacheDir, 'totals.json'), JSON.stringify(totals));
}

/** The configuration directory of the built fixture of `scale`, built first where missing. */
export async function fixtureConfigHome(buildDir, scale) {
  const cacheDir = path.join(buildDir, 'bench-cache', `${fixtureVersion}-${scale.invoices}-${scale.quotes}`);
  if (!existsSync(path.join(cacheDir, 'totals.json'))) await buildFixture(buildDir, cacheDir, scale);
  return path.join(cacheDir, 'config');
}

/**
 * Puts a fresh copy of the benchmark database of `scale` into `configHome` and answers the numbers
 * of rows that the "all" tab lists without and with the search letter.
 */
export async function installFixture(buildDir, configHome, scale = listScale) {
  const cacheConfig = await fixtureConfigHome(buildDir, scale);
  const cacheDir = path.dirname(cacheConfig);
  const target = databaseFile(configHome);
  mkdirSync(path.dirname(target), { recursive: true });
  copyFileSync(databaseFile(cacheConfig), target);
  return JSON.parse(readFileSync(path.join(cacheDir, 'totals.json'), 'utf8'));
}
