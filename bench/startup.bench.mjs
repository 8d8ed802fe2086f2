// Start-up benchmark (not a test): median time from exec to the page's first drawn frame over ten
// runs under Xvfb, the program (its test target, automation off) against a bare WebKitGTK window
// loading the same built page from a file:// folder, interleaved in one run; a third series runs
// the program on a path without a route, which draws what the bare window draws (under file://
// the interface finds no route), to show the shell's own share, and a fourth the bare window on an
// empty page, to show what the interface script itself costs. Memory is bench/memory.bench.mjs.
//
//   QUORVEX_BUILD_DIR=<build> node bench/startup.bench.mjs

import { existsSync } from 'node:fs';
import { join } from 'node:path';

import {
  bounded,
  build,
  endGroup,
  fileCopyOfDist,
  freshHome,
  launch,
  median,
  openDisplay,
  reportFigure,
} from './support.mjs';

const kRuns = 10;
const kTarget = 1.15;
const kRunMs = 30_000;
const program = join(build, 'native', 'quorvex-e2e');
const bare = join(build, 'bench', 'bare-window');

async function timeToFirstFrame(display, command, args) {
  const home = freshHome();
  const started = process.hrtime.bigint();
  const run = launch(command, args, { ...process.env, ...display.env, ...home.env });
  try {
    const code = await bounded(run.exited, kRunMs, `${command} to draw and close`);
    const line = run.output().match(/^first-frame (\d+)$/m);
    if (code !== 0 || !line) throw new Error(`${command} ended with ${code}:\n${run.output()}`);
    return Number(BigInt(line[1]) - started) / 1e6;
  } finally {
    endGroup(run);
    home.remove();
  }
}

for (const binary of [program, bare]) if (!existsSync(binary)) throw new Error(`${binary} is missing: build first`);
const display = await openDisplay();
const page = fileCopyOfDist();
try {
  const shellTimes = [];
  const unroutedTimes = [];
  const bareTimes = [];
  const emptyTimes = [];
  for (let run = 0; run < kRuns; ++run) {
    shellTimes.push(await timeToFirstFrame(display, program, ['--no-automation', '--close-after-first-frame']));
    bareTimes.push(await timeToFirstFrame(display, bare, [page.url]));
    // Under file:// the interface finds no route and draws its error page; so does this run.
    unroutedTimes.push(
      await timeToFirstFrame(display, program, [
        '--no-automation',
        '--close-after-first-frame',
        '--start-uri=quorvex://localhost/no/such/route',
      ]),
    );
    emptyTimes.push(await timeToFirstFrame(display, bare, [page.emptyUrl]));
  }
  const ratio = median(shellTimes) / median(bareTimes);
  console.log(
    `start-up to first frame, median of ${kRuns}: quorvex ${median(shellTimes).toFixed(1)} ms, ` +
      `bare WebKitGTK window ${median(bareTimes).toFixed(1)} ms`,
  );
  reportFigure('start-up, quorvex vs the bare window', ratio, { atMost: kTarget, unit: 'x' });
  console.log(
    `  quorvex on a path without a route (the page the bare window draws): ` +
      `${median(unroutedTimes).toFixed(1)} ms, ratio ${(median(unroutedTimes) / median(bareTimes)).toFixed(3)}`,
  );
  console.log(
    `  bare WebKitGTK window on an empty page: ${median(emptyTimes).toFixed(1)} ms; quorvex against it ` +
      `${(median(shellTimes) / median(emptyTimes)).toFixed(3)} (what the interface script itself costs)`,
  );
  console.log(`  quorvex runs:   ${shellTimes.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  bare runs:      ${bareTimes.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  unrouted runs:  ${unroutedTimes.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  empty runs:     ${emptyTimes.map((t) => t.toFixed(0)).join(' ')}`);
} finally {
  page.remove();
  display.close();
}
