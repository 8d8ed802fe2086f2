// Makes one statement fail as the database would, on the real SQL command set: one step of a write, or a read.
import { afterEach } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import type { RealDatabase } from './sql-bridge';

export const injectedFailure = 'error returned from database: (code: 10) disk I/O error';

/**
 * The first SQL command whose text matches `statement` (for a list, each one's first) is refused with
 * `error` and never reaches the database; every other command does. Answers whether every failure was
 * met yet. Put the plain bridge back with `passThrough` after the test.
 */
export function failFirstStatement(
  database: RealDatabase,
  statement: RegExp | readonly RegExp[],
  error = injectedFailure,
): () => boolean {
  const waiting = new Set([statement].flat());
  setInvokeTransport((command, args) => {
    const query = args && 'query' in args ? args.query : undefined;
    const match = typeof query === 'string' ? [...waiting].find((pattern) => pattern.test(query)) : undefined;
    if (match) {
      waiting.delete(match);
      return Promise.reject(error);
    }
    return database.bridge.invoke(command, args);
  });
  return () => waiting.size === 0;
}

export function passThrough(database: RealDatabase): void {
  setInvokeTransport(database.bridge.invoke);
}

export const refusal = 'refused by the test';
export const refusedByTheDatabase = `error returned from database: (code: 1811) ${refusal}`;

export type WriteEvent = 'INSERT' | 'UPDATE' | 'DELETE';

/**
 * The database refuses every `event` on `table` (a trigger that another program adds raises
 * `refusal`), inside whatever text the statement comes in, until `allowInTheDatabase`.
 */
export function refuseInTheDatabase(database: RealDatabase, table: string, event: WriteEvent): Promise<void> {
  return database.outside(
    `CREATE TRIGGER refused_by_the_test BEFORE ${event} ON ${table} BEGIN SELECT RAISE(ABORT, '${refusal}'); END`,
  );
}

export function allowInTheDatabase(database: RealDatabase): Promise<void> {
  return database.outside('DROP TRIGGER IF EXISTS refused_by_the_test');
}

/** After each test of the file the plain bridge is back and the database refuses nothing. */
export function useInjectedFailures(database: RealDatabase): void {
  afterEach(async () => {
    passThrough(database);
    await allowInTheDatabase(database);
  });
}

/** The statements of a document create, in order: each is refused in turn. */
export function createSteps(table: string): { step: string; table: string; event: WriteEvent }[] {
  return [
    { step: 'inserting the document', table, event: 'INSERT' },
    { step: 'advancing the counter', table: 'business_profile', event: 'UPDATE' },
    { step: 'inserting its lines', table: 'line_items', event: 'INSERT' },
  ];
}

/** The statements of a document update, in order. */
export function updateSteps(table: string): { step: string; table: string; event: WriteEvent }[] {
  return [
    { step: 'writing the header', table, event: 'UPDATE' },
    { step: 'deleting the old lines', table: 'line_items', event: 'DELETE' },
    { step: 'inserting the new lines', table: 'line_items', event: 'INSERT' },
  ];
}

export interface SentCommand {
  command: string;
  query: unknown;
  values: unknown;
}

/** Records every command sent from now on, in order; each goes through. */
export function recordCommands(database: RealDatabase): SentCommand[] {
  const sent: SentCommand[] = [];
  setInvokeTransport((command, args) => {
    const { query, values } = (args ?? {}) as { query?: unknown; values?: unknown };
    sent.push({ command, query, values });
    return database.bridge.invoke(command, args);
  });
  return sent;
}

/** The execute commands among `sent`, each as its statements' first words and its number of values. */
export function writesSent(sent: readonly SentCommand[]) {
  return sent
    .filter(({ command }) => command === 'plugin:sql|execute')
    .map(({ query, values }) => ({
      statements: String(query)
        .split(';\n')
        .map((statement) => statement.split(/[ (]/, 3).join(' ')),
      values: (values as unknown[]).length,
    }));
}

/**
 * The SQL commands whose text matches `statement` wait until the answered function is called, as
 * a slow disk would make them; every other command goes through at once.
 */
export function holdStatements(database: RealDatabase, statement: RegExp): () => void {
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  setInvokeTransport(async (command, args) => {
    const query = args && 'query' in args ? args.query : undefined;
    if (typeof query === 'string' && statement.test(query)) await held;
    return database.bridge.invoke(command, args);
  });
  return release;
}
