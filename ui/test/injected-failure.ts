// Makes one statement fail as the database would, on the real SQL command set: one step of a write, or a read.
import { setInvokeTransport } from '@/data/bridge';
import type { RealDatabase } from './sql-bridge';

export const injectedFailure = 'error returned from database: (code: 10) disk I/O error';

/**
 * The first SQL command whose text matches `statement` is refused with `error` and never
 * reaches the database; every other command does. Answers whether the failure was met yet. Put the
 * plain bridge back with `passThrough` after the test.
 */
export function failFirstStatement(database: RealDatabase, statement: RegExp, error = injectedFailure): () => boolean {
  let met = false;
  setInvokeTransport((command, args) => {
    const query = args && 'query' in args ? args.query : undefined;
    if (!met && typeof query === 'string' && statement.test(query)) {
      met = true;
      return Promise.reject(error);
    }
    return database.bridge.invoke(command, args);
  });
  return () => met;
}

export function passThrough(database: RealDatabase): void {
  setInvokeTransport(database.bridge.invoke);
}
