// Start-up and exit of the real programs: no database before the interface's first load, and
// the database's pools closed when the program ends.

import { existsSync } from 'node:fs';

import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import {
  App, databaseFile, freshHome, openDisplay, productBinary, start, stop, testTarget, waitUntil, withTimeout, type Display,
} from './harness';

let display: Display;

beforeAll(async () => {
  display = await openDisplay();
});

afterAll(async () => {
  await display?.close();
});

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
      expect(await app.select('SELECT version, description, success, length(checksum) AS bytes FROM schema_migrations'))
        .toEqual([{ version: 1, description: 'initial_schema', success: 1, bytes: 48 }]);
    } finally {
      await app.stop();
    }
  });
});

describe('ending the program', () => {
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
