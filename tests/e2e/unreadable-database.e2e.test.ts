// A database file the program cannot use: the window still draws its frame within a few seconds,
// says why in the screen's place instead of showing empty lists, and leaves the file as it was.

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

import { describe, expect, test } from 'vitest';

import { App, damageTable, databaseFile, hasEnded, prepareDatabase, useDisplay, waitUntil, type Home } from './harness';

// Bounded waits of a few seconds: the frame must not wait for anything slower than one local read.
const kFewSecondsMs = 8_000;

const display = useDisplay();

function writeGarbage(home: Home): void {
  const file = databaseFile(home.configHome);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, Buffer.from(Array.from({ length: 16384 }, (_, index) => (index * 131 + 7) % 256)));
}

async function dropSettings(home: Home): Promise<void> {
  await prepareDatabase(home.configHome, ['DROP TABLE app_settings']);
}

async function renameInvoiceNumbers(home: Home): Promise<void> {
  await prepareDatabase(home.configHome, ['ALTER TABLE invoices RENAME COLUMN number TO invoice_no']);
}

async function damageSettings(home: Home): Promise<void> {
  await prepareDatabase(home.configHome);
  await damageTable(home.configHome, 'app_settings');
}

/** Starts the program on a home made ready by `prepare`, with the database file's bytes as they were then. */
async function startOn(prepare: (home: Home) => Promise<void> | void): Promise<{ app: App; bytes: Buffer }> {
  let bytes = Buffer.alloc(0);
  const app = await App.start(display, {
    prepare: async (home) => {
      await prepare(home);
      bytes = readFileSync(databaseFile(home.configHome));
    },
  });
  return { app, bytes };
}

const contentText = (app: App) =>
  app.script<string>("return document.querySelector('[data-slot=content]')?.textContent ?? ''");

describe('a database the program cannot read', () => {
  test.each([
    { file: 'garbage', prepare: writeGarbage, error: 'file is not a database' },
    {
      file: 'a settings table whose first page is damaged',
      prepare: damageSettings,
      error: 'database disk image is malformed',
    },
    {
      file: "an invoices table whose columns are not the schema's",
      prepare: renameInvoiceNumbers,
      error: 'no such column: ',
    },
  ])('$file: the sidebar and the failure with its cause, and the file unchanged', async ({ prepare, error }) => {
    const { app, bytes } = await startOn(prepare);
    try {
      await app.driver
        .wait(
          async () => (await contentText(app)).includes('The database could not be opened'),
          kFewSecondsMs,
          'the failure message',
        )
        .catch(() => {});
      expect(await contentText(app)).toContain('The database could not be opened');
      expect(await app.script<string>("return document.querySelector('[data-slot=sidebar]').textContent")).toContain(
        'Invoices',
      );
      expect(await app.text(await app.bySlot('database-failure-error'))).toContain(error);
      // The exact file the program opened, not the general words.
      const fileShown = async () => app.text(await app.bySlot('database-failure-file'));
      await app.driver
        .wait(async () => (await fileShown()) === app.databaseFile, kFewSecondsMs, 'the file')
        .catch(() => {});
      expect(await fileShown()).toBe(app.databaseFile);
      expect(await contentText(app)).not.toContain('XDG_CONFIG_HOME');
      expect(await contentText(app)).not.toContain('No invoices yet');

      // Another screen shows the same failure, never an empty list.
      await app.openFromSidebar('Invoices');
      expect(await contentText(app)).toContain('The database could not be opened');
      expect(await contentText(app)).not.toContain('No invoices found');
      expect(readFileSync(app.databaseFile).equals(bytes)).toBe(true);
    } finally {
      await app.stop();
    }
  });

  test('without a settings table the frame draws with the default look, the screens show the failure, and the file is unchanged', async () => {
    const { app, bytes } = await startOn(dropSettings);
    try {
      await app.driver.wait(
        async () => (await (await app.bySlot('page-header')).getText()) === 'Dashboard',
        kFewSecondsMs,
        'the dashboard',
      );
      expect(await app.script<boolean>("return document.documentElement.classList.contains('dark')")).toBe(true);
      expect(await app.script<string>("return document.documentElement.style.getPropertyValue('--primary')")).toBe(
        '211 100% 50%',
      );
      // No screen can be trusted to be whole: each shows the failure instead of what it can read.
      await app.openFromSidebar('Invoices');
      expect(await contentText(app)).toContain('The database could not be opened');
      expect(await app.text(await app.bySlot('database-failure-error'))).toContain('no such table: app_settings');
      expect(await contentText(app)).not.toContain('No invoices found');
      expect(readFileSync(app.databaseFile).equals(bytes)).toBe(true);
    } finally {
      await app.stop();
    }
  });

  test.each([
    { place: "the file's", suffix: '' },
    { place: "its write-ahead log's", suffix: '-wal' },
    { place: "its shared memory's", suffix: '-shm' },
  ])('a FIFO in $place place is refused unopened, and the program still ends when asked', async ({ suffix }) => {
    const app = await App.start(display, {
      prepare: async (home) => {
        const file = databaseFile(home.configHome);
        mkdirSync(dirname(file), { recursive: true });
        if (suffix) await prepareDatabase(home.configHome);
        execFileSync('mkfifo', [file + suffix]);
      },
    });
    try {
      await app.driver
        .wait(
          async () => (await contentText(app)).includes('The database could not be opened'),
          kFewSecondsMs,
          'the failure message',
        )
        .catch(() => {});
      expect(await contentText(app)).toContain('The database could not be opened');
      expect(await app.text(await app.bySlot('database-failure-error'))).toBe(
        `the database file ${app.databaseFile}${suffix} is not a regular file`,
      );
      expect(statSync(app.databaseFile + suffix).isFIFO()).toBe(true);
      const pid = app.programPid();
      process.kill(pid, 'SIGTERM');
      await waitUntil(() => hasEnded(pid) || undefined, 15_000, 'the program to end');
    } finally {
      await app.stop().catch(() => undefined); // the session ended with the program
    }
  });
});
