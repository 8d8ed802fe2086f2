// Memory benchmark (not a test): the product program with its web and network processes once its
// first screen (the dashboard) has drawn, against a bare WebKitGTK window showing the same built
// page on the same screen (served from dist/ at its root, its commands answered with empty
// results, as on the program's empty database), interleaved in one run. Prints the resident and
// proportional set sizes (VmRSS, and Pss of smaps_rollup) of every process and the totals; the
// goal is a total PSS of at most 1.2 times the bare window's.
//
// The product reads no arguments and has no automation, so "drawn" is seen from outside: its
// database file exists (the interface has loaded it), the screen has stopped changing and shows
// more than a background, and the processes have stopped working.
//
//   QUORVEX_BUILD_DIR=<build> node bench/memory.bench.mjs

import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import {
  build,
  dist,
  endGroup,
  freshHome,
  launch,
  median,
  openDisplay,
  processTree,
  reportFigure,
  sleep,
} from './support.mjs';

const kRounds = 5;
const kGoal = 1.2;
const kSettleMs = 30_000;
const kSampleMs = 250;
const kStillSamples = 4; // one second without a change on the screen or in CPU time
const product = join(build, 'native', 'quorvex');
const bare = join(build, 'bench', 'bare-window');

// The pixels of an XWD file: the header gives its own size, then a colour map of 12-byte entries.
function pixelsOf(xwd) {
  const colours = xwd.readUInt32BE(19 * 4);
  return xwd.subarray(xwd.readUInt32BE(0) + colours * 12);
}

function distinctColours(pixels, limit) {
  const seen = new Set();
  for (let i = 0; i < pixels.length && seen.size < limit; i += 4 * 97) seen.add(pixels.readUInt32LE(i));
  return seen.size;
}

function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {
      /* ended meanwhile */
    }
  }
  return ticks;
}

// Waits until the screen shows more than a plain background and neither it nor the processes'
// CPU time has changed for a second, and `ready()` holds.
async function settled(display, pid, ready, what) {
  let still = 0;
  let last = null;
  for (const deadline = Date.now() + kSettleMs; still < kStillSamples; await sleep(kSampleMs)) {
    if (Date.now() > deadline) throw new Error(`${what} did not settle within ${kSettleMs} ms`);
    const pixels = pixelsOf(display.screen());
    const sample = { screen: createHash('sha1').update(pixels).digest('hex'), ticks: cpuTicks(processTree(pid)) };
    const drawn = ready() && distinctColours(pixels, 8) >= 8;
    still = drawn && last && sample.screen === last.screen && sample.ticks - last.ticks <= 1 ? still + 1 : 0;
    last = sample;
  }
}

function memoryOf(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return {
      pid,
      name: status.match(/^Name:\s+(.*)$/m)[1],
      rss: Number(status.match(/^VmRSS:\s+(\d+)/m)?.[1] ?? 0),
      pss: Number(rollup.match(/^Pss:\s+(\d+)/m)?.[1] ?? 0),
    };
  } catch {
    return null; // a kernel thread or an ended process
  }
}

async function measure(display, command, args, ready) {
  const home = freshHome();
  const run = launch(command, args, { ...process.env, ...display.env, ...home.env });
  try {
    await settled(display, run.child.pid, () => ready(home), command);
    const processes = processTree(run.child.pid).map(memoryOf).filter(Boolean);
    const total = (field) => processes.reduce((sum, p) => sum + p[field], 0);
    return { processes, rss: total('rss'), pss: total('pss') };
  } finally {
    endGroup(run);
    await run.exited;
    home.remove();
  }
}

const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`.padStart(10);

function print(label, runs) {
  const middle = [...runs].sort((a, b) => a.pss - b.pss)[Math.floor(runs.length / 2)];
  console.log(`${label} (the run of median PSS):`);
  for (const { name, pid, rss, pss } of middle.processes)
    console.log(`  ${name.padEnd(22)} pid ${String(pid).padEnd(8)} RSS ${mib(rss)}  PSS ${mib(pss)}`);
  console.log(`  ${'total'.padEnd(35)} RSS ${mib(middle.rss)}  PSS ${mib(middle.pss)}`);
  console.log(`  total PSS of each run: ${runs.map((r) => (r.pss / 1024).toFixed(1)).join(' ')} MiB`);
}

for (const binary of [product, bare]) if (!existsSync(binary)) throw new Error(`${binary} is missing: build first`);
const display = await openDisplay({ framebuffer: true });
try {
  const programRuns = [];
  const bareRuns = [];
  const databaseLoaded = (home) => existsSync(join(home.env.XDG_CONFIG_HOME, 'za.co.quorvex.app', 'brellin.db'));
  for (let round = 0; round < kRounds; ++round) {
    programRuns.push(await measure(display, product, [], databaseLoaded));
    bareRuns.push(await measure(display, bare, ['--serve', dist], () => true));
  }
  print('quorvex, once the dashboard has drawn', programRuns);
  print('bare WebKitGTK window on the same page', bareRuns);
  const ratio = median(programRuns.map((r) => r.pss)) / median(bareRuns.map((r) => r.pss));
  console.log(
    `total PSS, median of ${kRounds}: quorvex ${mib(median(programRuns.map((r) => r.pss))).trim()}, ` +
      `bare window ${mib(median(bareRuns.map((r) => r.pss))).trim()}`,
  );
  reportFigure('total PSS, quorvex vs the bare window', ratio, { atMost: kGoal, unit: 'x' });
} finally {
  display.close();
}
