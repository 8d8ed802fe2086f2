// Reads and prepares the application's database from outside, through the SQL command set's test
// bridge (JSON lines on stdin and stdout), with the home the application runs under. What the page
// may not do (change the schema, hold a transaction) goes to the bridge's own plain connection.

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
const db = 'sqlite:brellin.db';

// A test bridge on the database below `configHome`, loaded (which creates and migrates a missing
// file); `end` closes its pools and waits for it, `kill` ends it as a crash would.
async function openBridge(configHome: string) {
  const bridge = spawn(sqlBridge(), [], {
    env: { ...process.env, XDG_CONFIG_HOME: configHome },
    stdio: 'pipe',
  });
  const exited = new Promise<void>((resolve) => bridge.on('exit', () => resolve()));
  const waiting = new Map<number, (answer: Answer) => void>();
  createInterface({ input: bridge.stdout }).on('line', (line) => {
    const answer = JSON.parse(line) as Answer;
    waiting.get(answer.id)?.(answer);
  });
  let nextId = 0;
  const ask = async (command: string, args: object) => {
    const id = ++nextId;
    const answer = await withTimeout(
      new Promise<Answer>((resolve) => {
        waiting.set(id, resolve);
        bridge.stdin.write(JSON.stringify({ id, command, args }) + '\n');
      }),
      kAnswerMs,
      `the test bridge to answer ${command}`,
    );
    if (!answer.ok) throw new Error(`${command} failed: ${answer.error}`);
    return answer.value;
  };
  const end = async () => {
    bridge.stdin.end();
    await withTimeout(exited, kAnswerMs, 'the test bridge to end').catch(() => bridge.kill('SIGKILL'));
  };
  const kill = async () => {
    bridge.kill('SIGKILL');
    await withTimeout(exited, kAnswerMs, 'the killed test bridge to end');
  };
  try {
    await ask('plugin:sql|load', { db });
  } catch (failure) {
    await end();
    throw failure;
  }
  return { ask, end, kill };
}

// One run of the bridge; it has ended (closing the file) before this answers.
async function withBridge<T>(
  configHome: string,
  use: (ask: (command: string, args: object) => Promise<unknown>) => Promise<T>,
): Promise<T> {
  const bridge = await openBridge(configHome);
  try {
    return await use(bridge.ask);
  } finally {
    await bridge.end();
  }
}

/** Runs one select on the database file below `configHome`; the file must exist already. */
export async function selectFromDatabase(
  configHome: string,
  query: string,
  values: unknown[] = [],
): Promise<unknown[]> {
  if (!existsSync(databaseFile(configHome))) throw new Error(`no database file below ${configHome}`);
  return withBridge(configHome, async (ask) => (await ask('plugin:sql|select', { db, query, values })) as unknown[]);
}

/**
 * Creates and migrates the database below `configHome` when it is missing and runs the statements as
 * another program would, schema changes included: before the program starts, or while it runs. The
 * bridge has closed the file when this answers.
 */
export function prepareDatabase(configHome: string, statements: string[] = []): Promise<void> {
  return withBridge(configHome, async (ask) => {
    for (const query of statements) await ask('outside|execute', { db, query });
  });
}

/** Takes the database's write lock from another connection; the returned function gives it back. */
export async function holdWriteLock(configHome: string): Promise<() => Promise<void>> {
  if (!existsSync(databaseFile(configHome))) throw new Error(`no database file below ${configHome}`);
  const bridge = await openBridge(configHome);
  try {
    await bridge.ask('outside|execute', { db, query: 'BEGIN IMMEDIATE' });
  } catch (failure) {
    await bridge.end();
    throw failure;
  }
  return bridge.end; // closing the connection rolls its transaction back
}

/** Overwrites the first page of a table's b-tree in the closed file, so reading the table finds it damaged. */
export async function damageTable(configHome: string, table: string): Promise<void> {
  const [{ rootpage }, { page_size: pageSize }] = await withBridge(configHome, async (ask) => {
    const [root] = (await ask('plugin:sql|select', {
      db,
      query: 'SELECT rootpage FROM sqlite_master WHERE name = ?',
      values: [table],
    })) as { rootpage: number }[];
    const [size] = (await ask('plugin:sql|select', { db, query: 'PRAGMA page_size', values: [] })) as {
      page_size: number;
    }[];
    return [root, size] as const;
  });
  const file = await open(databaseFile(configHome), 'r+');
  try {
    await file.write(Buffer.alloc(pageSize, 0xff), 0, pageSize, (rootpage - 1) * pageSize);
  } finally {
    await file.close();
  }
}
