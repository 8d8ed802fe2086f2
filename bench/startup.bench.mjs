// Start-up benchmark (not a test): median time from exec to the page's first drawn frame over ten
// runs under Xvfb, the program (its test target, automation off) against a bare WebKitGTK window
// loading the same built page from a file:// folder, interleaved in one run; a third series runs
// the program on a path without a route, which draws what the bare window draws (under file://
// the interface finds no route), to show the shell's own share, and a fourth the bare window on an
// empty page, to show what the interface script itself costs. Then the resident
// memory of the program and its helper processes once the interface has loaded its database.
//
//   QUORVEX_BUILD_DIR=<build> node bench/startup.bench.mjs

import { spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const kRuns = 10;
const kTarget = 1.15;
const kRunMs = 30_000;
const build = resolve(process.env.QUORVEX_BUILD_DIR ?? 'build');
const program = join(build, 'native', 'quorvex-e2e');
const bare = join(build, 'bench', 'bare-window');
const dist = resolve('dist');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function bounded(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((_, fail) => (timer = setTimeout(() => fail(new Error(`timed out: ${what}`)), ms)))])
    .finally(() => clearTimeout(timer));
}

function launch(command, args, env) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  let output = '';
  let stdout = '';
  child.stdout.on('data', (chunk) => { output += chunk; stdout += chunk; });
  child.stderr.on('data', (chunk) => (output += chunk));
  const exited = new Promise((done) => child.on('exit', (code, signal) => done(code ?? signal)));
  return { child, exited, output: () => output, stdout: () => stdout };
}

function endGroup(run) {
  try { process.kill(-run.child.pid, 'SIGKILL'); } catch { /* already gone */ }
}

async function firstLine(run, what) {
  for (const deadline = Date.now() + 15_000; Date.now() < deadline; await sleep(20)) {
    const out = run.stdout();  // warnings go to standard error
    if (out.includes('\n')) return out.slice(0, out.indexOf('\n')).trim();
  }
  throw new Error(`timed out: ${what}`);
}

async function openDisplay() {
  const runtime = mkdtempSync(join(tmpdir(), 'quorvex-bench-run-'));
  const xvfb = launch('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], process.env);
  const bus = launch('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'],
    { ...process.env, XDG_RUNTIME_DIR: runtime });
  const env = {
    DISPLAY: `:${await firstLine(xvfb, 'Xvfb')}`,
    DBUS_SESSION_BUS_ADDRESS: await firstLine(bus, 'the session bus'),
    XDG_RUNTIME_DIR: runtime,
    NO_AT_BRIDGE: '1',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  return { env, close: () => { endGroup(bus); endGroup(xvfb); rmSync(runtime, { recursive: true, force: true }); } };
}

function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'quorvex-bench-home-'));
  const env = { HOME: home, XDG_CONFIG_HOME: join(home, '.config'), XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local') };
  return { home, env };
}

// The built page as a folder of files; its root-relative references made relative for file://.
// Beside it, an empty page.
function fileCopyOfDist() {
  const folder = mkdtempSync(join(tmpdir(), 'quorvex-bench-dist-'));
  cpSync(dist, folder, { recursive: true });
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replaceAll('"/', '"./'));
  const empty = join(folder, 'empty.html');
  writeFileSync(empty, '<!doctype html><html lang="en"><head><meta charset="UTF-8" /></head><body></body></html>\n');
  return {
    url: pathToFileURL(index).href,
    emptyUrl: pathToFileURL(empty).href,
    remove: () => rmSync(folder, { recursive: true, force: true }),
  };
}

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
    rmSync(home.home, { recursive: true, force: true });
  }
}

function descendants(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* ended meanwhile */ }
  }
  const found = [];
  for (let frontier = [pid]; frontier.length;) {
    const next = [...parents].filter(([, parent]) => frontier.includes(parent)).map(([child]) => child);
    found.push(...next);
    frontier = next;
  }
  return found;
}

function residentKiB(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    return { name: status.match(/^Name:\s+(.*)$/m)[1], kib: Number(status.match(/^VmRSS:\s+(\d+)/m)?.[1] ?? 0) };
  } catch {
    return { name: '?', kib: 0 };
  }
}

async function memoryOnceLoaded(display) {
  const home = freshHome();
  const run = launch(program, ['--no-automation', '--report-first-frame'], { ...process.env, ...display.env, ...home.env });
  try {
    const database = join(home.env.XDG_CONFIG_HOME, 'za.co.quorvex.app', 'brellin.db');
    for (const deadline = Date.now() + kRunMs; !(existsSync(database) && run.output().includes('first-frame'));) {
      if (Date.now() > deadline) throw new Error(`the interface did not load:\n${run.output()}`);
      await sleep(50);
    }
    await sleep(500);  // let the first screen's queries settle
    return [run.child.pid, ...descendants(run.child.pid)].map((pid) => ({ pid, ...residentKiB(pid) }));
  } finally {
    process.kill(run.child.pid, 'SIGTERM');
    await bounded(run.exited, kRunMs, 'the program to end').catch(() => endGroup(run));
    endGroup(run);
    rmSync(home.home, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
    unroutedTimes.push(await timeToFirstFrame(display, program,
      ['--no-automation', '--close-after-first-frame', '--start-uri=quorvex://localhost/no/such/route']));
    emptyTimes.push(await timeToFirstFrame(display, bare, [page.emptyUrl]));
  }
  const ratio = median(shellTimes) / median(bareTimes);
  console.log(`start-up to first frame, median of ${kRuns}: quorvex ${median(shellTimes).toFixed(1)} ms, ` +
    `bare WebKitGTK window ${median(bareTimes).toFixed(1)} ms, ratio ${ratio.toFixed(3)} (target <= ${kTarget})`);
  console.log(`  quorvex on a path without a route (the page the bare window draws): ` +
    `${median(unroutedTimes).toFixed(1)} ms, ratio ${(median(unroutedTimes) / median(bareTimes)).toFixed(3)}`);
  console.log(`  bare WebKitGTK window on an empty page: ${median(emptyTimes).toFixed(1)} ms; quorvex against it ` +
    `${(median(shellTimes) / median(emptyTimes)).toFixed(3)} (what the interface script itself costs)`);
  console.log(`  quorvex runs:   ${shellTimes.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  bare runs:      ${bareTimes.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  unrouted runs:  ${unroutedTimes.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  empty runs:     ${emptyTimes.map((t) => t.toFixed(0)).join(' ')}`);
  const memory = await memoryOnceLoaded(display);
  console.log('resident memory once the interface has loaded:');
  for (const { pid, name, kib } of memory)
    console.log(`  ${name.padEnd(24)} pid ${String(pid).padEnd(8)} ${(kib / 1024).toFixed(1)} MiB`);
  console.log(`  total${' '.repeat(32)}${(memory.reduce((sum, p) => sum + p.kib, 0) / 1024).toFixed(1)} MiB`);
  if (ratio > kTarget) console.log(`  start-up ratio above target (${ratio.toFixed(3)} > ${kTarget})`);
} finally {
  page.remove();
  display.close();
}
