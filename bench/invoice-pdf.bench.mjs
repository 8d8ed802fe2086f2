// Invoice PDF benchmark (not a test): in the real program, the time from pressing "Download PDF" on
// the preview of a 100-line invoice until the file is written and the page says so (the save panel
// answers at once from a file), median of five. The program runs under the end-to-end harness.
//
//   QUORVEX_BUILD_DIR=<build> node bench/invoice-pdf.bench.mjs

import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { median, reportFigure, sleep, withHarness } from './support.mjs';

const kRuns = 5;
const kTargetMs = 1500;
const kLines = 100;
const kActionMs = 30_000;
const db = 'sqlite:brellin.db';

// Runs in the page: presses "Download PDF" and answers the time until the button is enabled again
// with a "PDF saved" toast that was not there before. A count of them would not do: an earlier
// run's toast may go while this one runs.
const measureScript = `
  const [limitMs, done] = arguments;
  const button = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Download PDF');
  const saved = () => [...document.querySelectorAll('[data-sonner-toast]')].filter((t) => t.textContent.startsWith('PDF saved'));
  const earlier = new Set(saved());
  const started = performance.now();
  button.click();
  const check = () => {
    if (performance.now() - started > limitMs) return done({ error: 'no "PDF saved" within ' + limitMs + ' ms' });
    if (!button.disabled && saved().some((toast) => !earlier.has(toast))) return done({ ms: performance.now() - started });
    requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
`;

async function execute(app, query, values = []) {
  const outcome = await app.invoke('plugin:sql|execute', { db, query, values });
  if (!outcome.ok) throw new Error(`seeding failed: ${String(outcome.error)}`);
}

async function seedInvoice(app) {
  const now = new Date().toISOString();
  await execute(
    app,
    "INSERT INTO contacts (id, display_name, city, created_at, updated_at) VALUES ('c1', 'Parts, Tools & Co', 'Durban', ?, ?)",
    [now, now],
  );
  await execute(
    app,
    "UPDATE business_profile SET name = 'Brellin Tools', bank_name = 'FNB', bank_account_number = '62000000001'",
  );
  await execute(
    app,
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, created_at, updated_at) ' +
      "VALUES ('inv-100', 'INV-0100', 'sent', '2026-03-05', '2026-04-04', 'c1', 5, ?, ?)",
    [now, now],
  );
  const groups = Array.from({ length: kLines }, () => '(?,?,?,?,?,?,?,?,?,?)').join(',');
  const values = Array.from({ length: kLines }, (_, line) => [
    `line-${line}`,
    'inv-100',
    `Service item ${line + 1} with a description long enough to wrap onto a second line of the table`,
    1 + (line % 4),
    99.5 + line,
    line % 5 === 0 ? 0 : 15,
    line % 3 === 0 ? 1 : 0,
    line % 7 === 0 ? 10 : 0,
    line,
    now,
  ]).flat();
  await execute(
    app,
    'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) ' +
      `VALUES ${groups}`,
    values,
  );
}

await withHarness(async ({ start }) => {
  const app = await start();
  await app.waitForInterface();
  await seedInvoice(app);
  await app.driver.get('quorvex://localhost/invoices/inv-100/preview');
  await app.waitForInterface();
  await app.bySlot('preview-sheet');
  await sleep(300); // let the page's own queries settle
  const times = [];
  for (let run = 0; run < kRuns; ++run) {
    const target = join(app.home.home, 'Downloads', `INV-0100-${run}.pdf`);
    app.setSaveAnswer(target);
    const answer = await app.driver.executeAsyncScript(measureScript, kActionMs);
    if (answer.error) throw new Error(answer.error);
    if (!existsSync(target)) throw new Error(`${target} was not written`);
    times.push(answer.ms);
    if (run === 0) console.log(`  file: ${statSync(target).size} bytes`);
  }
  reportFigure(`render and save a ${kLines}-line invoice PDF, median of ${kRuns}`, median(times), {
    atMost: kTargetMs,
    unit: 'ms',
  });
  console.log(`  runs: ${times.map((ms) => ms.toFixed(0)).join(' ')}`);
});
