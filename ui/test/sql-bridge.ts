// Runs data functions against the real native SQL command set: a test-only executable that speaks
// the three SQL commands as JSON lines, one process (and so one fresh database) per test file.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll } from 'vitest';
import { setInvokeTransport, type InvokeArgs } from '@/data/bridge';
import { databaseUrl } from '@/data/database';

interface Answer {
  id: number;
  ok: boolean;
  value?: unknown;
  error?: string;
}

interface Pending {
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

export function sqlBridgePath(): string {
  const buildDir = process.env.QUORVEX_BUILD_DIR ?? fileURLToPath(new URL('../../build', import.meta.url));
  return path.join(buildDir, 'native', 'schema', 'sql-bridge');
}

export class SqlBridge {
  private readonly pending = new Map<number, Pending>();
  private nextId = 1;
  private stderr = '';
  private readonly exited: Promise<void>;

  private constructor(private readonly child: ChildProcessWithoutNullStreams) {
    createInterface({ input: child.stdout }).on('line', (line) => this.answer(line));
    child.stderr.on('data', (chunk: Buffer) => (this.stderr += chunk.toString()));
    child.stdin.on('error', () => {}); // a dead process is reported by 'exit' below
    this.exited = new Promise((resolve) => {
      const fail = (why: string) => {
        this.failAll(`sql-bridge ${why}${this.stderr ? `: ${this.stderr.trim()}` : ''}`);
        resolve();
      };
      child.on('error', (error) => fail(`could not run (${error.message})`));
      child.on('exit', (code, signal) => fail(`exited (${signal ?? code})`));
    });
  }

  /** Starts the executable with `configHome` as its XDG_CONFIG_HOME (and HOME beside it). */
  static start(configHome: string): SqlBridge {
    const executable = sqlBridgePath();
    if (!existsSync(executable)) {
      throw new Error(`${executable} is missing: build the target sql-bridge or set QUORVEX_BUILD_DIR`);
    }
    const child = spawn(executable, [], {
      env: { ...process.env, XDG_CONFIG_HOME: configHome, HOME: path.dirname(configHome) },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    return new SqlBridge(child);
  }

  /** Same contract as the page bridge: resolves with the value, rejects with the error text. */
  readonly invoke = (command: string, args?: InvokeArgs): Promise<unknown> => {
    if (args instanceof Uint8Array || args instanceof ArrayBuffer) {
      return Promise.reject('the sql bridge carries no binary bodies');
    }
    const id = this.nextId++;
    // JSON text, as the web view sends it: undefined, NaN and Infinity inside arrays become null.
    const line = JSON.stringify({ id, command, args: args ?? {} });
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.child.stdin.write(`${line}\n`);
    });
  };

  async stop(): Promise<void> {
    this.child.stdin.end();
    const killer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(killer);
  }

  private answer(line: string): void {
    const answer = JSON.parse(line) as Answer;
    const waiting = this.pending.get(answer.id);
    if (!waiting) return;
    this.pending.delete(answer.id);
    if (answer.ok) waiting.resolve(answer.value);
    else waiting.reject(answer.error);
  }

  private failAll(reason: string): void {
    for (const waiting of this.pending.values()) waiting.reject(reason);
    this.pending.clear();
  }
}

export interface RealDatabase {
  /** The configuration directory the executable uses; the database file lands inside it. */
  readonly configHome: string;
  readonly bridge: SqlBridge;
  /**
   * Runs the statements on a plain connection to the file, as another program would: for what the
   * page may not do, such as changing the schema. The first call loads the database first.
   */
  outside(statements: string): Promise<void>;
}

/**
 * Installs a fresh sql-bridge as the invoke transport for the calling test file and removes it
 * afterwards. `prepare` may arrange the configuration directory before the process starts.
 */
export function useRealDatabase(prepare?: (configHome: string) => void): RealDatabase {
  let root = '';
  let bridge: SqlBridge | undefined;
  const database: RealDatabase = {
    get configHome() {
      return path.join(root, 'config');
    },
    get bridge() {
      if (!bridge) throw new Error('sql-bridge not started');
      return bridge;
    },
    async outside(query) {
      await database.bridge.invoke('outside|execute', { db: databaseUrl, query });
    },
  };
  beforeAll(() => {
    root = mkdtempSync(path.join(tmpdir(), 'quorvex-ui-'));
    prepare?.(database.configHome);
    bridge = SqlBridge.start(database.configHome);
    setInvokeTransport(bridge.invoke);
  });
  afterAll(async () => {
    setInvokeTransport(null);
    await bridge?.stop();
    if (root) rmSync(root, { recursive: true, force: true });
  });
  return database;
}
