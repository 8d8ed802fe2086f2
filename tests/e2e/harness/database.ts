// Reads the application's database from outside, through the SQL command set's test bridge
// (JSON lines on stdin and stdout), with the home the application ran under.

import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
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

/** Runs one select on the database file below `configHome`; the file must exist already. */
export async function selectFromDatabase(configHome: string, query: string, values: unknown[] = []): Promise<unknown[]> {
  if (!existsSync(databaseFile(configHome))) throw new Error(`no database file below ${configHome}`);
  const bridge = spawn(sqlBridge(), [], { env: { ...process.env, XDG_CONFIG_HOME: configHome }, stdio: 'pipe' });
  const exited = new Promise<void>((resolve) => bridge.on('exit', () => resolve()));
  const waiting = new Map<number, (answer: Answer) => void>();
  createInterface({ input: bridge.stdout }).on('line', (line) => {
    const answer = JSON.parse(line) as Answer;
    waiting.get(answer.id)?.(answer);
  });
  const ask = (id: number, command: string, args: object) =>
    withTimeout(new Promise<Answer>((resolve) => {
      waiting.set(id, resolve);
      bridge.stdin.write(JSON.stringify({ id, command, args }) + '\n');
    }), kAnswerMs, `the test bridge to answer ${command}`);
  try {
    const db = 'sqlite:brellin.db';
    const load = await ask(1, 'plugin:sql|load', { db });
    if (!load.ok) throw new Error(`load failed: ${load.error}`);
    const select = await ask(2, 'plugin:sql|select', { db, query, values });
    if (!select.ok) throw new Error(`select failed: ${select.error}`);
    return select.value as unknown[];
  } finally {
    bridge.stdin.end();
    await withTimeout(exited, kAnswerMs, 'the test bridge to end').catch(() => bridge.kill('SIGKILL'));
  }
}
