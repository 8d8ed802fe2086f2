// Reads and prepares the application's database from outside, through the SQL command set's test
// bridge (JSON lines on stdin and stdout), with the home the application runs under.

import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { open } from 'node:fs/promises';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

import { sqlBridge } from './build';
import { withTimeout } from './time';

export const databaseFile = (configHome: string) => join(configHome, 'za.co.quorvex.app', 'brellin.db');

interface Answer {
  id: number;
  ok: boolean;
  value?: unknown;
  error?: string;
}

const kAnswerMs = 10_000;

type Ask = (command: string, args: object) => Promise<Answer>;

// One run of the test bridge on the database below `configHome`; it ends (closing the file) before this answers.
async function withBridge<T>(configHome: string, use: (ask: Ask) => Promise<T>): Promise<T> {
  const bridge = spawn(sqlBridge(), [], { env: { ...process.env, XDG_CONFIG_HOME: configHome }, stdio: 'pipe' });
  const exited = new Promise<void>((resolve) => bridge.on('exit', () => resolve()));
  const waiting = new Map<number, (answer: Answer) => void>();
  createInterface({ input: bridge.stdout }).on('line', (line) => {
    const answer = JSON.parse(line) as Answer;
    waiting.get(answer.id)?.(answer);
  });
  let nextId = 1;
  const ask: Ask = (command, args) => {
    const id = nextId++;
    return withTimeout(new Promise<Answer>((resolve) => {
      waiting.set(id, resolve);
      bridge.stdin.write(JSON.stringify({ id, command, args }) + '\n');
    }), kAnswerMs, `the test bridge to answer ${command}`);
  };
  try {
    return await use(ask);
  } finally {
    bridge.stdin.end();
    await withTimeout(exited, kAnswerMs, 'the test bridge to end').catch(() => bridge.kill('SIGKILL'));
  }
}

const db = 'sqlite:brellin.db';

async function loaded(ask: Ask): Promise<void> {
  const load = await ask('plugin:sql|load', { db });
  if (!load.ok) throw new Error(`load failed: ${load.error}`);
}

async function selectWith(ask: Ask, query: string, values: unknown[]): Promise<unknown[]> {
  const select = await ask('plugin:sql|select', { db, query, values });
  if (!select.ok) throw new Error(`select failed: ${select.error}`);
  return select.value as unknown[];
}

/** Runs one select on the database file below `configHome`; the file must exist already. */
export async function selectFromDatabase(configHome: string, query: string, values: unknown[] = []): Promise<unknown[]> {
  if (!existsSync(databaseFile(configHome))) throw new Error(`no database file below ${configHome}`);
  return withBridge(configHome, async (ask) => {
    await loaded(ask);
    return selectWith(ask, query, values);
  });
}

/**
 * Creates and migrates the database below `configHome` when it is missing and runs the statements,
 * before the program starts. The bridge has closed the file when this answers.
 */
export function prepareDatabase(configHome: string, statements: string[] = []): Promise<void> {
  return withBridge(configHome, async (ask) => {
    await loaded(ask);
    for (const query of statements) {
      const done = await ask('plugin:sql|execute', { db, query, values: [] });
      if (!done.ok) throw new Error(`${query} failed: ${done.error}`);
    }
  });
}

/** Overwrites the first page of a table's b-tree in the closed file, so reading the table finds it damaged. */
export async function damageTable(configHome: string, table: string): Promise<void> {
  const [{ rootpage }, { page_size: pageSize }] = await withBridge(configHome, async (ask) => {
    await loaded(ask);
    const [root] = await selectWith(ask, 'SELECT rootpage FROM sqlite_master WHERE name = ?', [table]);
    const [size] = await selectWith(ask, 'PRAGMA page_size', []);
    return [root, size] as [{ rootpage: number }, { page_size: number }];
  });
  const file = await open(databaseFile(configHome), 'r+');
  try {
    await file.write(Buffer.alloc(pageSize, 0xff), 0, pageSize, (rootpage - 1) * pageSize);
  } finally {
    await file.close();
  }
}
