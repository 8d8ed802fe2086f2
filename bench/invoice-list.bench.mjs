// Invoice list benchmark (not a test): with 100,000 invoices and 300,000 lines in the database, the
// time from the user's action until the invoice list shows its rows, measured inside the real
// program's page up to the frame that draws them, median of ten, for opening the list from the
// sidebar, typing one search letter, and moving to page 2 of the matches. The program runs under
// the end-to-end harness.
//
//   QUORVEX_BUILD_DIR=<build> node bench/invoice-list.bench.mjs

import { installFixture, searchLetter } from './invoice-list-fixture.mjs';
import { measureAction } from './screen-measures.mjs';
import { median, reportFigure, sleep, withHarness } from './support.mjs';

const kRuns = 10;
const kTargetMs = 150;
const kActionMs = 20_000;

const rowsOf = (results, page) => ({ kind: 'list', slot: 'invoice-row', rows: 25, results, page });

await withHarness(async ({ buildDir, start }) => {
  // The database must be in place before the interface's first load.
  const app = await start({ args: ['--start-uri=about:blank'] });
  const totals = await installFixture(buildDir, app.home.configHome);
  const times = { open: [], search: [], page: [] };
  for (let run = 0; run < kRuns; ++run) {
    // A fresh page each time, so the list is read from the database and not from the query cache.
    await app.driver.get('quorvex://localhost/');
    await app.waitForInterface();
    // The start screen is the dashboard: its figures over the whole book come first.
    await app.driver.wait(
      () => app.script('return !!document.querySelector("[data-slot=dashboard-figures][data-state=loaded]")'),
      kActionMs,
    );
    await sleep(300); // let the first screen's own queries settle
    times.open.push(await measureAction(app, { kind: 'sidebar', label: 'Invoices' }, rowsOf(totals.all, 1)));
    times.search.push(
      await measureAction(
        app,
        { kind: 'type', input: 'Search invoices', text: searchLetter },
        rowsOf(totals.search, 1),
      ),
    );
    times.page.push(await measureAction(app, { kind: 'page', page: 2 }, rowsOf(totals.search, 2)));
  }
  const labels = { open: 'open the list', search: `type "${searchLetter}"`, page: 'move to page 2' };
  console.log(`invoice list with 100,000 invoices and 300,000 lines, median of ${kRuns}:`);
  for (const [action, values] of Object.entries(times)) {
    reportFigure(`  ${labels[action]}`, median(values), { atMost: kTargetMs, unit: 'ms' });
    console.log(`    runs: ${values.map((ms) => ms.toFixed(0)).join(' ')}`);
  }
});
