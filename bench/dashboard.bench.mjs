// Dashboard benchmark (not a test): with 100,000 invoices, 300,000 lines and 20,000 quotes in the
// database, the time from a click on "Dashboard" in the sidebar until the real program's page has
// drawn its four figures and the recent invoices, median of ten, against the same five statements
// one after another on the bare SQLite API over the same file, in one run. It also shows when the
// recent invoices appear on their own: the rest of the screen does not wait for the figures.
//
//   QUORVEX_BUILD_DIR=<build> node bench/dashboard.bench.mjs

import { spawnSync } from 'node:child_process';
import path from 'node:path';

import { databaseFile, installFixture } from './invoice-list-fixture.mjs';
import { measureDashboard } from './screen-measures.mjs';
import { median, reportFigure, sleep, withHarness } from './support.mjs';

const kRuns = 10;
const kTargetRatio = 1.25;
/** One run of the statements on the bare API (after a warm-up of its own), in milliseconds. */
function bareRun(buildDir, file, statements) {
  const helper = path.join(buildDir, 'bench', 'bare-sql');
  const run = spawnSync(helper, [file, '1'], { input: JSON.stringify(statements), encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${helper}: ${run.stderr || run.error}`);
  return JSON.parse(run.stdout).runs_ms[0];
}

await withHarness(async ({ buildDir, start, load }) => {
  const { dashboardDates, dashboardStatements } = await load('/ui/dashboard/dashboard-data.ts');
  // The database must be in place before the interface's first load.
  const app = await start({ args: ['--start-uri=about:blank'] });
  await installFixture(buildDir, app.home.configHome);
  const { today, monthStart } = dashboardDates(new Date());
  const statements = [
    { sql: dashboardStatements.outstanding, values: [] },
    { sql: dashboardStatements.overdueCount, values: [today] },
    { sql: dashboardStatements.monthRevenue, values: [monthStart] },
    { sql: dashboardStatements.pendingQuotes, values: [] },
    { sql: dashboardStatements.recentInvoices, values: [] },
  ];
  const file = databaseFile(app.home.configHome);
  const times = { recent: [], both: [], bare: [] };
  // Interleaved, so that both sides meet the same load on a shared machine.
  for (let run = 0; run < kRuns; ++run) {
    times.bare.push(bareRun(buildDir, file, statements));
    // A fresh page each time, on a screen that reads next to nothing, so the dashboard reads the
    // database and not the query cache.
    await app.driver.get('quorvex://localhost/expenses');
    await app.waitForInterface();
    await sleep(300); // let the first screen's own queries settle
    const answer = await measureDashboard(app);
    times.recent.push(answer.recent);
    times.both.push(answer.both);
  }
  const bare = times.bare;
  const ratio = median(times.both) / median(bare);
  console.log(`dashboard with 100,000 invoices, 300,000 lines and 20,000 quotes, median of ${kRuns}:`);
  console.log(`  the five statements on the bare SQLite API  ${median(bare).toFixed(1).padStart(7)} ms`);
  console.log(`    runs: ${bare.map((ms) => ms.toFixed(0)).join(' ')}`);
  console.log(`  figures and recent invoices in the program  ${median(times.both).toFixed(1).padStart(7)} ms`);
  console.log(`    runs: ${times.both.map((ms) => ms.toFixed(0)).join(' ')}`);
  console.log(`  recent invoices alone                       ${median(times.recent).toFixed(1).padStart(7)} ms`);
  reportFigure('dashboard in the program vs the bare SQLite API', ratio, { atMost: kTargetRatio, unit: 'x' });
});
