// Scale benchmark (not a test): the same seeded book at 10,000, 100,000 and 1,000,000 invoices
// (three lines each, a payment for each paid or partly paid invoice, a twentieth as many quotes).
// At each size, every screen in the real program, from the user's action to the frame that draws
// it (median of five, a fresh page each time), against the statements that its data functions send
// run on the bare SQLite API over the same file; the CSV export of all invoices against its one
// statement on the bare API writing the same bytes to a file. Then the time a load takes to make the
// screens' indexes on a file that lacks them, as the first start after an update meets it.
//
//   QUORVEX_BUILD_DIR=<build> node bench/scale.bench.mjs [invoice counts...]

import { spawnSync } from 'node:child_process';
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import {
  databaseFile,
  fixtureConfigHome,
  installFixture,
  searchLetter,
  startSqlBridge,
} from './invoice-list-fixture.mjs';
import { measureAction, measureDashboard } from './screen-measures.mjs';
import { median, printTable, sleep, verdict, withHarness } from './support.mjs';

const sizes = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [10_000, 100_000, 1_000_000];
const kRuns = 5;
const kPageSize = 25;
const kExportMs = 600_000;
// At the largest size: the most a screen may take in the program, or the most it may take against
// the bare API.
const goals = {
  open: { ms: 150 },
  page2: { ms: 150 },
  quotes: { ms: 150 },
  detail: { ms: 150 },
  dashboard: { ratio: 1.3 },
  search: { ratio: 1.3 },
  csv: { ratio: 1.5 },
};
const labels = {
  open: 'invoice list: open',
  page2: 'invoice list: page 2',
  search: `invoice list: type "${searchLetter}"`,
  detail: 'invoice detail',
  quotes: 'quote list: open',
  dashboard: 'dashboard: figures and recent invoices',
  csv: 'CSV export of all invoices',
};

/**
 * Runs each read of `reads` in order through the interface's own data functions against a bridge
 * on the file in `configHome`, and answers for each its answer and the selects it sent, which the
 * bare side runs again. A read is given what the reads before it answered.
 */
async function recordReads(load, buildDir, configHome, reads) {
  const { setInvokeTransport } = await load('/ui/data/bridge.ts');
  const bridge = startSqlBridge(buildDir, configHome);
  // The interface keeps the handle of its first load, which an earlier bridge may have answered.
  await bridge.call('plugin:sql|load', { db: 'sqlite:brellin.db' });
  let sent = [];
  setInvokeTransport((command, args) => {
    if (command === 'plugin:sql|select' || command === 'plugin:sql|open_cursor') {
      sent.push({ sql: args.query, values: args.values ?? [] });
    }
    if (command.startsWith('plugin:sql|')) return bridge.call(command, args);
    // The export's save panel and file writes: a path, and nothing written.
    const answers = { 'plugin:dialog|save': '/dev/null', 'plugin:fs|stage_file': 1 };
    return Promise.resolve(answers[command] ?? null);
  });
  const recorded = {};
  try {
    for (const [name, read] of Object.entries(reads)) {
      sent = [];
      recorded[name] = { answer: await read(recorded), statements: sent };
    }
  } finally {
    setInvokeTransport(null);
    await bridge.stop();
  }
  return recorded;
}

// The export's lines on the bare side: the file's columns in order, each the statement's column
// that it shows and whether it is an amount. The bare file must come out as the program's.
const csvLayout = {
  header: [
    'Invoice Number',
    'Customer',
    'Issue Date',
    'Due Date',
    'Status',
    'Subtotal Excl VAT',
    'VAT Amount',
    'Doc Discount %',
    'Total Incl VAT',
    'Amount Paid',
    'Outstanding',
    'PO Number',
    'Reference',
  ],
  fields: [
    ...['number', 'display_name', 'issue_date', 'due_date', 'status'].map((column) => ({ column, amount: false })),
    ...['subtotal_excl_vat', 'vat_amount', 'doc_discount_percent', 'total', 'amount_paid', 'outstanding'].map(
      (column) => ({ column, amount: true }),
    ),
    ...['po_number', 'reference'].map((column) => ({ column, amount: false })),
  ],
};

/**
 * The median of `runs` runs of the statements on the bare API. With `exported`, the program's
 * export file, the one statement is the export: each run writes its rows as the CSV file, which
 * must hold the same bytes.
 */
function bare(buildDir, file, statements, runs, exported) {
  const helper = path.join(buildDir, 'bench', 'bare-sql');
  const folder = exported && mkdtempSync(path.join(tmpdir(), 'quorvex-bench-csv-'));
  try {
    const csv = folder ? [path.join(folder, 'layout.json'), path.join(folder, 'bare.csv')] : [];
    if (folder) writeFileSync(csv[0], JSON.stringify(csvLayout));
    const run = spawnSync(helper, [file, String(runs), ...csv], {
      input: JSON.stringify(statements),
      encoding: 'utf8',
      maxBuffer: 1 << 20,
    });
    if (run.status !== 0) throw new Error(`${helper}: ${run.stderr || run.error}`);
    if (folder && !readFileSync(csv[1]).equals(readFileSync(exported))) {
      throw new Error("the bare export's bytes are not the program's");
    }
    return median(JSON.parse(run.stdout).runs_ms);
  } finally {
    if (folder) rmSync(folder, { recursive: true, force: true });
  }
}

/** Clicks "Export CSV" until the button reads so again; the file's bytes and the time, or why it failed. */
async function exportCsv(app, target) {
  rmSync(target, { force: true });
  app.setSaveAnswer(target);
  const ms = await measureAction(
    app,
    { kind: 'click', text: 'Export CSV' },
    { kind: 'button', label: 'Export CSV' },
    kExportMs,
  );
  return existsSync(target) ? { ms, bytes: statSync(target).size } : { failure: 'no file was written' };
}

async function measureSize(harness, invoices) {
  const { buildDir, start, load } = harness;
  const scale = { invoices, quotes: invoices / 20 };
  const cacheConfig = await fixtureConfigHome(buildDir, scale);
  const invoiceData = await load('/ui/invoices/invoice-data.ts');
  const { listQuotes } = await load('/ui/quotes/quote-data.ts');
  const { getDashboardStats, getRecentInvoices } = await load('/ui/dashboard/dashboard-data.ts');
  const { exportInvoicesCsv } = await load('/ui/invoices/invoice-csv-export.ts');
  const list = (page, search) => invoiceData.listInvoices({ status: 'all', page, pageSize: kPageSize, search });
  const recorded = await recordReads(load, buildDir, cacheConfig, {
    open: () => list(1),
    page2: () => list(2),
    search: () => list(1, searchLetter),
    quotes: () => listQuotes({ status: 'all', page: 1, pageSize: kPageSize }),
    dashboard: () => getDashboardStats().then(getRecentInvoices),
    // The one that the program opens: the first row that the search shows.
    detail: ({ search }) => invoiceData.getInvoiceDetail(search.answer.data[0].id),
    // Where the export fails, the program's fails too, and its statements are still known.
    csv: () => exportInvoicesCsv('all', undefined).catch((failure) => ({ failure })),
  });

  const app = await start({ prepare: (home) => installFixture(buildDir, home.configHome, scale) });
  const file = databaseFile(app.home.configHome);
  const results = Object.fromEntries(Object.keys(labels).map((name) => [name, { program: [], bare: [] }]));
  const rows = (slot, results, page) => ({ kind: 'list', slot, rows: kPageSize, results, page });
  const invoiceRows = (read, page) => rows('invoice-row', recorded[read].answer.total, page);
  for (let run = 0; run < kRuns; ++run) {
    // A fresh page each time, on a screen that reads next to nothing, so every screen reads the
    // database and not the query cache.
    await app.driver.get('quorvex://localhost/expenses');
    await app.waitForInterface();
    await sleep(300);
    const program = (name, ms) => results[name].program.push(ms);
    program('open', await measureAction(app, { kind: 'sidebar', label: 'Invoices' }, invoiceRows('open', 1)));
    program('page2', await measureAction(app, { kind: 'page', page: 2 }, invoiceRows('page2', 2)));
    program(
      'search',
      await measureAction(
        app,
        { kind: 'type', input: 'Search invoices', text: searchLetter },
        invoiceRows('search', 1),
      ),
    );
    program(
      'detail',
      await measureAction(
        app,
        { kind: 'click', selector: '[data-slot=invoice-row]' },
        { kind: 'detail', slot: 'invoice-detail', lines: 3 },
      ),
    );
    program(
      'quotes',
      await measureAction(
        app,
        { kind: 'sidebar', label: 'Quotes' },
        rows('quote-row', recorded.quotes.answer.total, 1),
      ),
    );
    program('dashboard', (await measureDashboard(app)).both);
  }
  for (const name of ['open', 'page2', 'search', 'detail', 'quotes', 'dashboard']) {
    results[name].bare.push(bare(buildDir, file, recorded[name].statements, kRuns));
  }

  // The export, fewer times: it reads every invoice.
  const csvRuns = invoices >= 1_000_000 ? 1 : 3;
  const target = path.join(app.home.root, 'export.csv');
  await app.driver.get('quorvex://localhost/invoices');
  await app.waitForInterface();
  for (let run = 0; run < csvRuns && !results.csv.failure; ++run) {
    const exported = await exportCsv(app, target);
    if (exported.failure) results.csv.failure = exported.failure;
    else results.csv.program.push(exported.ms);
  }
  if (!results.csv.failure) results.csv.bare.push(bare(buildDir, file, recorded.csv.statements, csvRuns, target));
  else if (recorded.csv.answer?.failure) results.csv.failure = String(recorded.csv.answer.failure).slice(0, 60);
  return results;
}

/** The time a load takes to make the screens' indexes on a copy of the fixture that has none of them. */
async function indexCreationMs(buildDir, invoices) {
  const cacheConfig = await fixtureConfigHome(buildDir, { invoices, quotes: invoices / 20 });
  const configHome = path.join(mkdtempSync(path.join(tmpdir(), 'quorvex-bench-indexes-')), 'config');
  const target = databaseFile(configHome);
  mkdirSync(path.dirname(target), { recursive: true });
  copyFileSync(databaseFile(cacheConfig), target);
  try {
    // The migration's own indexes are those its schema text creates.
    const schema = readFileSync(new URL('../native/schema/initial_schema.sql', import.meta.url), 'utf8');
    const migrationIndexes = [...schema.matchAll(/CREATE INDEX IF NOT EXISTS (\w+)/g)].map((match) => match[1]);
    const dropping = startSqlBridge(buildDir, configHome);
    const db = await dropping.call('plugin:sql|load', { db: 'sqlite:brellin.db' });
    const indexes = await dropping.call('plugin:sql|select', {
      db,
      query: "SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL",
      values: [],
    });
    for (const { name } of indexes.filter(({ name }) => !migrationIndexes.includes(name))) {
      await dropping.call('outside|execute', { db, query: `DROP INDEX ${name}` });
    }
    await dropping.stop();
    const loading = startSqlBridge(buildDir, configHome);
    const started = performance.now();
    await loading.call('plugin:sql|load', { db: 'sqlite:brellin.db' });
    const ms = performance.now() - started;
    await loading.stop();
    return ms;
  } finally {
    rmSync(path.dirname(configHome), { recursive: true, force: true });
  }
}

const format = (ms) => (ms === undefined ? '' : ms >= 100 ? ms.toFixed(0) : ms.toFixed(1));

await withHarness(async (harness) => {
  const bySize = [];
  for (const invoices of sizes) bySize.push({ invoices, results: await measureSize(harness, invoices) });
  const rows = [];
  for (const name of Object.keys(labels)) {
    bySize.forEach(({ invoices, results }, index) => {
      const { program, bare, failure } = results[name];
      const ours = program.length ? median(program) : undefined;
      const theirs = bare.length ? median(bare) : undefined;
      const before = index > 0 ? bySize[index - 1].results[name].program : [];
      const goal = goals[name];
      const largest = index === bySize.length - 1;
      const figure = goal.ms ? ours : ours / theirs;
      rows.push([
        index === 0 ? labels[name] : '',
        invoices.toLocaleString('en-US'),
        failure ? `fails: ${failure}` : format(ours),
        format(theirs),
        ours !== undefined && theirs ? `${(ours / theirs).toFixed(2)}x` : '',
        ours !== undefined && before.length ? `${(ours / median(before)).toFixed(1)}x` : '',
        largest
          ? `${goal.ms ? `<= ${goal.ms} ms` : `<= ${goal.ratio}x bare`} ${verdict(figure, goal.ms ?? goal.ratio)}`
          : '',
      ]);
    });
  }
  console.log(`screens by book size, median of ${kRuns} (the CSV export: of 3, of 1 at 1,000,000), ms:`);
  printTable(['screen', 'invoices', 'program', 'bare API', 'ratio', 'growth', 'goal'], rows);
  const creation = [];
  for (const invoices of sizes)
    creation.push([invoices.toLocaleString('en-US'), format(await indexCreationMs(harness.buildDir, invoices))]);
  console.log("a load that makes the screens' indexes on a file without them, ms:");
  printTable(['invoices', 'load'], creation);
});
