// What the scripted benchmarks share: figures reported against their targets, processes in groups
// of their own, a private X display and session bus, fresh homes, the built page as files, the
// process tree of a program, and the end-to-end harness for the benchmarks that drive the real
// program.

import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const build = resolve(process.env.QUORVEX_BUILD_DIR ?? 'build');
export const dist = resolve('dist');

/** The status a benchmark ends with when a figure is past its target (bench/run-all.sh reads it). */
export const PAST_TARGET_STATUS = 2;

const units = {
  ms: (value) => `${value >= 100 ? value.toFixed(0) : value.toFixed(1)} ms`,
  x: (value) => `${value.toFixed(2)}x`,
};

/**
 * 'ok' when `value` is at most `atMost`, else 'ABOVE TARGET'; a figure that could not be measured
 * (undefined, NaN) is above it too. A figure above its target makes the benchmark end with
 * PAST_TARGET_STATUS once it has run to the end.
 */
export function verdict(value, atMost) {
  if (Number.isFinite(value) && value <= atMost) return 'ok';
  process.exitCode = PAST_TARGET_STATUS;
  return 'ABOVE TARGET';
}

/**
 * Prints one figure beside its target, as every benchmark does:
 * `what: 1.04x (target <= 1.15x) ok`, or ABOVE TARGET in place of ok (see `verdict`).
 * `unit` is 'ms' or 'x' (a ratio of two figures).
 */
export function reportFigure(what, value, { atMost, unit }) {
  const figure = Number.isFinite(value) ? units[unit](value) : 'not measured';
  const target = unit === 'x' ? `${atMost}x` : `${atMost} ${unit}`;
  console.log(`${what}: ${figure} (target <= ${target}) ${verdict(value, atMost)}`);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export function bounded(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, fail) => (timer = setTimeout(() => fail(new Error(`timed out: ${what}`)), ms))),
  ]).finally(() => clearTimeout(timer));
}

export function launch(command, args, env) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  let output = '';
  let stdout = '';
  child.stdout.on('data', (chunk) => {
    output += chunk;
    stdout += chunk;
  });
  child.stderr.on('data', (chunk) => (output += chunk));
  const exited = new Promise((done) => child.on('exit', (code, signal) => done(code ?? signal)));
  return { child, exited, output: () => output, stdout: () => stdout };
}

export function endGroup(run) {
  try {
    process.kill(-run.child.pid, 'SIGKILL');
  } catch {
    /* already gone */
  }
}

async function firstLine(run, what) {
  for (const deadline = Date.now() + 15_000; Date.now() < deadline; await sleep(20)) {
    const out = run.stdout(); // warnings go to standard error
    if (out.includes('\n')) return out.slice(0, out.indexOf('\n')).trim();
  }
  throw new Error(`timed out: ${what}`);
}

// Xvfb on a free display and a session bus. With `framebuffer`, Xvfb also keeps its screen in a
// file that `screen()` reads.
export async function openDisplay({ framebuffer = false } = {}) {
  const runtime = mkdtempSync(join(tmpdir(), 'quorvex-bench-run-'));
  const screenArgs = framebuffer ? ['-fbdir', runtime] : [];
  const xvfb = launch(
    'Xvfb',
    ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', ...screenArgs],
    process.env,
  );
  const bus = launch('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], {
    ...process.env,
    XDG_RUNTIME_DIR: runtime,
  });
  const env = {
    DISPLAY: `:${await firstLine(xvfb, 'Xvfb')}`,
    DBUS_SESSION_BUS_ADDRESS: await firstLine(bus, 'the session bus'),
    XDG_RUNTIME_DIR: runtime,
    NO_AT_BRIDGE: '1',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  return {
    env,
    screen: () => readFileSync(join(runtime, 'Xvfb_screen0')),
    close: () => {
      endGroup(bus);
      endGroup(xvfb);
      rmSync(runtime, { recursive: true, force: true });
    },
  };
}

export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'quorvex-bench-home-'));
  const env = {
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_DATA_HOME: join(home, '.local'),
  };
  return { home, env, remove: () => rmSync(home, { recursive: true, force: true }) };
}

// The built page as a folder of files; its root-relative references made relative for file://.
export function fileCopyOfDist() {
  const folder = mkdtempSync(join(tmpdir(), 'quorvex-bench-dist-'));
  cpSync(dist, folder, { recursive: true });
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replaceAll('"/', '"./'));
  // Beside it, an empty page.
  const empty = join(folder, 'empty.html');
  writeFileSync(empty, '<!doctype html><html lang="en"><head><meta charset="UTF-8" /></head><body></body></html>\n');
  return {
    url: pathToFileURL(index).href,
    emptyUrl: pathToFileURL(empty).href,
    remove: () => rmSync(folder, { recursive: true, force: true }),
  };
}

// `pid` and every process below it.
export function processTree(pid) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      /* ended meanwhile */
    }
  }
  const found = [pid];
  for (let frontier = [pid]; frontier.length;) {
    const next = [...parents].filter(([, parent]) => frontier.includes(parent)).map(([child]) => child);
    found.push(...next);
    frontier = next;
  }
  return found;
}

const root = fileURLToPath(new URL('..', import.meta.url));

/**
 * Runs `body` with the end-to-end harness loaded through Vite (which compiles its TypeScript) and a
 * display of its own. `start(options)` starts the program as `App.start` does; `buildDir` is the
 * harness's build folder; `load(path)` loads a module of the interface ("/ui/..."). Every program
 * started, the display and Vite end afterwards.
 */
export async function withHarness(body) {
  const { createServer } = await import('vite');
  const vite = await createServer({
    root,
    configFile: false,
    logLevel: 'error',
    appType: 'custom',
    resolve: { alias: { '@': join(root, 'ui') } },
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  const apps = [];
  let display;
  try {
    // Only the harness modules that run outside Vitest: the assertion helpers need its state.
    const load = (path) => vite.ssrLoadModule(path);
    const [{ App }, { openDisplay }, { buildDir }] = await Promise.all(
      ['app', 'environment', 'build'].map((name) => load(`/tests/e2e/harness/${name}.ts`)),
    );
    display = await openDisplay();
    const start = async (options) => {
      const app = await App.start(display, options);
      apps.push(app);
      return app;
    };
    return await body({ buildDir, start, load });
  } finally {
    for (const app of apps) await app.stop();
    await display?.close();
    await vite.close();
  }
}

/** Prints `rows` (arrays of texts) under `headers` in columns, numbers and ratios to the right. */
export function printTable(headers, rows) {
  const widths = headers.map((header, column) =>
    Math.max(header.length, ...rows.map((row) => String(row[column]).length)),
  );
  const right = (text) => /^[\d.,]+(x| ms)?$/.test(text);
  const line = (cells) =>
    cells
      .map((cell, column) => {
        const text = String(cell);
        return right(text) ? text.padStart(widths[column]) : text.padEnd(widths[column]);
      })
      .join('  ')
      .trimEnd();
  console.log(line(headers));
  console.log(widths.map((width) => '-'.repeat(width)).join('  '));
  for (const row of rows) console.log(line(row));
}
