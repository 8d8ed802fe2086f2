// Start-up and exit of the real programs: no database before the interface's first load, and
// the database's pools closed when the program ends.

import { existsSync } from 'node:fs';

import { describe, expect, test } from 'vitest';

import {
  App,
  databaseFile,
  freshHome,
  hasEnded,
  prepareDatabase,
  productBinary,
  selectFromDatabase,
  sleep,
  start,
  stop,
  testTarget,
  useDisplay,
  waitUntil,
  withTimeout,
} from './harness';

const display = useDisplay();

describe('the database file', () => {
  test('appears only with the interface first load, in WAL mode with its migration recorded', async () => {
    const app = await App.start(display, { args: ['--start-uri=about:blank'] });
    try {
      expect(await app.driver.getCurrentUrl()).toBe('about:blank');
      // A page that is not the application's own reaches the handler but not the commands.
      const answer = await app.driver.executeAsyncScript<string>(`
        const done = arguments[arguments.length - 1];
        const payload = JSON.stringify({ args: { db: 'sqlite:brellin.db' } });
        window.webkit.messageHandlers.quorvexIpc.postMessage({ command: 'plugin:sql|load', payload })
          .then(done, (error) => done('rejected: ' + error));
      `);
      expect(JSON.parse(answer)).toEqual({ ok: false, error: 'Command plugin:sql|load not allowed by ACL' });
      expect(existsSync(app.databaseFile)).toBe(false);
      await app.driver.get('quorvex://localhost/');
      await waitUntil(() => existsSync(app.databaseFile) || undefined, 15_000, 'the interface to load the database');
      expect(await app.select('PRAGMA journal_mode')).toEqual([{ journal_mode: 'wal' }]);
      expect(
        await app.select('SELECT version, description, success, length(checksum) AS bytes FROM schema_migrations'),
      ).toEqual([{ version: 1, description: 'initial_schema', success: 1, bytes: 48 }]);
    } finally {
      await app.stop();
    }
  });
});

// A step of SQLite that the interrupt flag cannot stop: it would run for minutes.
const endlessStep = "instr(printf('%.*c', 20000000, 'a'), printf('%.*c', 200000, 'a') || 'b')";
const runningStatements = [
  // Stopped by the interrupt flag.
  ['select', 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c'],
  ['select', `SELECT ${endlessStep} AS at`],
  // A write whose rows go to the log before it stops in one endless step.
  [
    'execute',
    `WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300)
    INSERT INTO stuck SELECT x, CASE WHEN x < 300 THEN randomblob(100000) ELSE ${endlessStep} END FROM c`,
  ],
];

describe('ending the program', () => {
  test.each([
    ['its window is closed', (app: App) => app.driver.close()],
    ['it is sent SIGTERM', (app: App) => process.kill(app.programPid(), 'SIGTERM')],
    ['it is sent SIGINT', (app: App) => process.kill(app.programPid(), 'SIGINT')],
  ])(
    'while statements run that cannot be stopped, it ends promptly when %s and the file stays sound',
    async (_, end) => {
      const app = await App.start(display);
      try {
        await app.waitForInterface();
        await prepareDatabase(app.home.configHome, ['CREATE TABLE stuck (n, filler)']);
        const pid = app.programPid();
        await app.script(
          `for (const [command, query] of arguments[0])
        window.__QUORVEX_IPC__.invoke('plugin:sql|' + command, { db: 'sqlite:brellin.db', query, values: [] });`,
          runningStatements,
        );
        await sleep(500); // the statements are running on their connections now
        // Not awaited: the driver answers a close only once the program has gone.
        void Promise.resolve(end(app)).catch(() => undefined);
        // Well before the endless steps would have ended.
        await waitUntil(() => hasEnded(pid) || undefined, 15_000, 'the program to end');
        expect(await selectFromDatabase(app.home.configHome, 'PRAGMA integrity_check')).toEqual([
          { integrity_check: 'ok' },
        ]);
        expect(await selectFromDatabase(app.home.configHome, 'SELECT count(*) AS n FROM stuck')).toEqual([{ n: 0 }]);
      } finally {
        await app.stop().catch(() => undefined); // the session ended with the program
      }
    },
  );

  test('closing the window ends the test target with status 0', async () => {
    const home = freshHome();
    const run = start(testTarget(), ['--no-automation', '--close-after-first-frame'], {
      env: { ...process.env, ...display.env, ...home.env },
    });
    try {
      expect(await withTimeout(run.exited, 30_000, 'the window to close')).toBe(0);
      expect(run.output()).toMatch(/^first-frame \d+$/m);
    } finally {
      await stop(run);
      home.remove();
    }
  });

  test('the product ignores its arguments and, asked to end, closes the database and exits with 0', async () => {
    const home = freshHome();
    const run = start(productBinary(), ['--start-uri=about:blank', '--help'], {
      env: { ...process.env, ...display.env, ...home.env },
    });
    try {
      const file = databaseFile(home.configHome);
      await waitUntil(() => existsSync(file) || undefined, 20_000, 'the interface to load the database');
      process.kill(run.pid, 'SIGTERM');
      expect(await withTimeout(run.exited, 20_000, 'the program to end')).toBe(0);
      // SQLite removes the write-ahead log when the last connection closes.
      expect(existsSync(`${file}-wal`)).toBe(false);
      expect(run.output()).not.toMatch(/CRITICAL|error while running/);
    } finally {
      await stop(run);
      home.remove();
    }
  });
});
