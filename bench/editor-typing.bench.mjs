// Editor typing benchmark (not a test): in the real program, 40 real X key presses (xdotool, 25 ms
// apart) into the Description of the middle line of an invoice of 1, 40 and 200 lines, each beside
// the same keys into a plain <input> on the same page in the same run. The plain input wears the
// line field's classes: the field's look (its shadow and ring) takes about a millisecond a key to
// draw in any field, and the comparison is of the editor's own work. For each: how many of the keys
// the field shows when the last one is pressed, the milliseconds from the last key to the field
// showing all of them, and each key's time from its arrival to the frame that shows it. The mean of
// the middle half of fifteen runs. The program runs under the end-to-end harness.
//
//   QUORVEX_BUILD_DIR=<build> node bench/editor-typing.bench.mjs

import { median, reportFigure, sleep, withHarness } from './support.mjs';

const kRuns = 15;
const kKeys = 40;
const kKeyDelayMs = 25;
const kLineCounts = [1, 40, 200];
// The last key to all shown, against the plain input's; and every key on screen within one frame
// of its arrival at the longest document.
const kLastKeyRatio = 1.2;
const kFrameMs = 16.7;
const kFrameTargetLines = 200;
const kShownWaitMs = 15_000;
const db = 'sqlite:brellin.db';
const typed = 'abcdefghijklmnopqrstuvwxyzabcdefghijklmn';

// Runs in the page: from now on, the arrival of each key the field gets and the length of its text at
// every animation frame. A key's arrival is the first key's handling plus its event's time stamp
// since the first's: the first key comes to an idle page, so it is handled as it arrives.
const recordScript = `
  const field = arguments[0];
  const record = { keys: [], frames: [], start: field.value.length };
  window.__typing = record;
  field.addEventListener('keydown', (event) => record.keys.push({ stamp: event.timeStamp, handled: performance.now() }), true);
  const frame = (time) => {
    record.frames.push([time, field.value.length]);
    if (window.__typing === record) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
`;

// Runs in the page: a plain input dressed as the line fields, under the lines, where a person would
// see it beside them.
const plainInputScript = `
  const input = document.createElement('input');
  input.id = 'bench-plain-input';
  input.className = document.querySelector('[data-slot=line-item-row] input[aria-label=Description]').className;
  input.style.cssText = 'display: block; width: 20rem; margin: 1rem 0';
  document.querySelector('[data-slot=line-items-editor]').parentElement.prepend(input);
  return input;
`;

async function execute(app, query, values = []) {
  const outcome = await app.invoke('plugin:sql|execute', { db, query, values });
  if (!outcome.ok) throw new Error(`seeding failed: ${String(outcome.error)}`);
}

async function seedInvoice(app, lineCount) {
  const now = new Date().toISOString();
  const id = `inv-${lineCount}`;
  await execute(
    app,
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) ' +
      "VALUES (?, ?, 'draft', '2026-03-05', '2026-04-04', 'c1', ?, ?)",
    [id, `INV-${lineCount}`, now, now],
  );
  const groups = Array.from({ length: lineCount }, () => '(?,?,?,?,?,?,?,?)').join(',');
  const values = Array.from({ length: lineCount }, (_, line) => [
    `${id}-${line}`,
    id,
    `Line ${line}`,
    1 + (line % 4),
    99.5 + line,
    line % 5 === 0 ? 0 : 15,
    line,
    now,
  ]).flat();
  await execute(
    app,
    'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) ' +
      `VALUES ${groups}`,
    values,
  );
  return id;
}

// One run of the keys into `field`: the figures of one field.
async function typeInto(app, input, field) {
  // Each step once the one before has been handled: the web view may take a key before a click
  // that came first.
  await app.script('arguments[0].scrollIntoView({ block: "center" })', field);
  await sleep(300);
  await input.perform({ click: field });
  await sleep(300);
  await input.perform({ key: 'End' });
  await sleep(500);
  await app.script(recordScript, field);
  await input.perform({ type: typed, delayMs: kKeyDelayMs });
  const record = await app.driver.wait(
    async () => {
      const now = await app.script(
        'const r = window.__typing; return { ...r, done: r.frames.some(([, length]) => length >= r.start + arguments[0]) }',
        kKeys,
      );
      return now.done ? now : false;
    },
    kShownWaitMs,
    'the field to show every key',
  );
  await app.script('window.__typing = null');
  if (record.keys.length !== kKeys) throw new Error(`the field got ${record.keys.length} of ${kKeys} keys`);
  const arrival = record.keys.map((key) => record.keys[0].handled + (key.stamp - record.keys[0].stamp));
  const shownAt = (count) => record.frames.find(([, length]) => length >= record.start + count)[0];
  const last = arrival.at(-1);
  const shownAtLast = record.frames.filter(([time]) => time <= last).at(-1)?.[1] ?? record.start;
  const keyFrames = arrival.map((time, index) => Math.max(0, shownAt(index + 1) - time));
  return {
    shownAtLast: shownAtLast - record.start,
    lastToAll: shownAt(kKeys) - last,
    keyFrameMedian: median(keyFrames),
    keyFrameMax: Math.max(...keyFrames),
  };
}

// The page's clock counts whole milliseconds, and a key takes a few: the mean of the middle half of
// the runs tells 3.4 ms from 4 where a median could only say 3 or 4.
function middleMean(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.slice(Math.floor(sorted.length / 4), sorted.length - Math.floor(sorted.length / 4));
  return middle.reduce((sum, value) => sum + value, 0) / middle.length;
}

const figure = (runs, name) => middleMean(runs.map((run) => run[name]));

await withHarness(async ({ start, load }) => {
  const { RealInput } = await load('/tests/e2e/harness/real-input.ts');
  const app = await start();
  await app.waitForInterface();
  const now = new Date().toISOString();
  await execute(
    app,
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c1', 'Thandi Mokoena', 'client', ?, ?)",
    [now, now],
  );
  console.log(
    `typing ${kKeys} keys ${kKeyDelayMs} ms apart into the middle line's Description and into a plain input beside it, mean of the middle half of ${kRuns} runs`,
  );
  for (const lineCount of kLineCounts) {
    const id = await seedInvoice(app, lineCount);
    await app.driver.get(`quorvex://localhost/invoices/${id}/edit`);
    await app.waitForInterface();
    await app.driver.wait(
      () =>
        app.script('return document.querySelectorAll("[data-slot=line-item-row]").length === arguments[0]', lineCount),
      kShownWaitMs,
      'the lines to show',
    );
    const plain = await app.script(plainInputScript);
    const description = await app.script(
      'return document.querySelectorAll("[data-slot=line-item-row]")[arguments[0]].querySelector("input[aria-label=Description]")',
      Math.floor(lineCount / 2),
    );
    const input = await RealInput.on(app);
    const runs = { plain: [], line: [] };
    for (let run = 0; run < kRuns; ++run) {
      runs.plain.push(await typeInto(app, input, plain));
      runs.line.push(await typeInto(app, input, description));
    }
    const both = (name, digits = 1) =>
      `${figure(runs.line, name).toFixed(digits)} (plain input ${figure(runs.plain, name).toFixed(digits)})`;
    console.log(`${lineCount} lines: keys shown when the last is pressed: ${both('shownAtLast', 0)} of ${kKeys}`);
    console.log(
      `${lineCount} lines: key to the frame that shows it, median / slowest: ${both('keyFrameMedian')} / ${both('keyFrameMax')} ms`,
    );
    const lastToAll = { line: figure(runs.line, 'lastToAll'), plain: figure(runs.plain, 'lastToAll') };
    console.log(
      `${lineCount} lines: last key to all shown: ${lastToAll.line.toFixed(1)} ms (plain input ${lastToAll.plain.toFixed(1)} ms)`,
    );
    reportFigure(
      `${lineCount} lines: last key to all shown, line field vs plain input`,
      lastToAll.line / lastToAll.plain,
      { atMost: kLastKeyRatio, unit: 'x' },
    );
    if (lineCount === kFrameTargetLines) {
      reportFigure(`${lineCount} lines: the slowest key to the frame that shows it`, figure(runs.line, 'keyFrameMax'), {
        atMost: kFrameMs,
        unit: 'ms',
      });
    }
  }
});
