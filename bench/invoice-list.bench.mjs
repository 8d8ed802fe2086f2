// Invoice list benchmark (not a test): with 100,000 invoices and 300,000 lines in the database, the
// time from the user's action until the invoice list shows its rows, measured inside the real
// program's page up to the frame that draws them, median of ten, for opening the list from the
// sidebar, typing one search letter, and moving to page 2 of the matches. The program runs under
// the end-to-end harness.
//
//   QUORVEX_BUILD_DIR=<build> node bench/invoice-list.bench.mjs

import { installFixture, searchLetter } from './invoice-list-fixture.mjs';
import { median, sleep, withHarness } from './support.mjs';

const kRuns = 10;
const kTargetMs = 150;
const kActionMs = 20_000;

// Runs in the page: starts the action, then waits (bounded) until the list shows 25 rows and no
// loading line, the paging text reads `results` and the active page is `page`; answers the time
// from the action to the next animation frame, the one that draws the rows.
const measureScript = `
  const [action, results, page, limitMs, done] = arguments;
  const rowsShown = () => {
    const rows = document.querySelectorAll('[data-slot=invoice-row]');
    const current = document.querySelector('[data-slot=pagination-bar] [aria-current=page]');
    const total = document.querySelector('[data-slot=pagination-bar] span');
    return rows.length === 25 && current && current.textContent === String(page) &&
      total && total.textContent === results + ' results' && !document.body.textContent.includes('Loading…');
  };
  const setSearch = (text) => {
    const input = document.querySelector('input[aria-label="Search invoices"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const actions = {
    open: () => [...document.querySelectorAll('[data-slot=sidebar-item]')].find((a) => a.textContent === 'Invoices').click(),
    search: () => setSearch(${JSON.stringify(searchLetter)}),
    page: () => [...document.querySelectorAll('[data-slot=pagination-bar] button')].find((b) => b.textContent === '2').click(),
  };
  const started = performance.now();
  const observer = new MutationObserver(check);
  const timer = setTimeout(() => finish({ error: 'the rows did not show within ' + limitMs + ' ms' }), limitMs);
  function finish(answer) {
    observer.disconnect();
    clearTimeout(timer);
    done(answer);
  }
  function check() {
    if (rowsShown()) {
      observer.disconnect();
      requestAnimationFrame(() => finish({ ms: performance.now() - started }));
    }
  }
  observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  actions[action]();
  check();
`;

async function measure(app, action, results, page) {
  const answer = await app.driver.executeAsyncScript(measureScript, action, results, page, kActionMs);
  if (answer.error) throw new Error(`${action}: ${answer.error}`);
  return answer.ms;
}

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
    await app.driver.wait(() => app.script('return !!document.querySelector("[data-slot=dashboard-figures][data-state=loaded]")'), kActionMs);
    await sleep(300); // let the first screen's own queries settle
    times.open.push(await measure(app, 'open', totals.all, 1));
    times.search.push(await measure(app, 'search', totals.search, 1));
    times.page.push(await measure(app, 'page', totals.search, 2));
  }
  const labels = { open: 'open the list', search: `type "${searchLetter}"`, page: 'move to page 2' };
  console.log(`invoice list with 100,000 invoices and 300,000 lines, median of ${kRuns} (target <= ${kTargetMs} ms):`);
  for (const [action, values] of Object.entries(times)) {
    const verdict = median(values) <= kTargetMs ? 'ok' : 'ABOVE TARGET';
    console.log(`  ${labels[action].padEnd(16)} ${median(values).toFixed(1).padStart(7)} ms  ${verdict}`);
    console.log(`    runs: ${values.map((ms) => ms.toFixed(0)).join(' ')}`);
  }
});
