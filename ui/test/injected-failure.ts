// Makes one statement fail as the database would, on the real SQL command set: one step of a write, or a read.
import { setInvokeTransport } from '@/data/bridge';
import type { RealDatabase } from './sql-bridge';

export const injectedFailure = 'error returned from database: (code: 10) disk I/O error';

/**
 * The first SQL command whose text matches `statement` (for a list, each one's first) is refused with
 * `error` and never reaches the database; every other command does. Answers whether every failure was
 * met yet. Put the plain bridge back with `passThrough` after the test.
 */
export function failFirstStatement(database: RealDatabase, statement: RegExp | readonly RegExp[], error = injectedFailure): () => boolean {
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

/** The statements a document create sends, in order: a failure is injected at each in turn. */
export function createSteps(table: string) {
  return [
    { step: 'inserting the document', statement: new RegExp(`^INSERT INTO ${table} `) },
    { step: 'inserting its lines', statement: /^INSERT INTO line_items/ },
    { step: 'advancing the counter', statement: /^UPDATE business_profile/ },
  ];
}

/** The statements a document update sends, in order. */
export function updateSteps(table: string, lineOwner: string) {
  return [
    { step: 'reading the stored document', statement: new RegExp(`^SELECT .* FROM ${table} WHERE id = \\?$`) },
    { step: 'inserting the new lines', statement: /^INSERT INTO line_items/ },
    { step: 'writing the header', statement: new RegExp(`^UPDATE ${table} SET`) },
    { step: 'deleting the old lines', statement: new RegExp(`^DELETE FROM line_items WHERE ${lineOwner} = `) },
  ];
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
