import { useSyncExternalStore } from 'react';

/**
 * Why the database cannot be used: its load failed (the file is no database, is damaged, is newer
 * or changed, or cannot be opened), or a read found the file damaged or its tables not the
 * program's. Screens must not draw their empty lists then, which would read as lost data.
 */
export interface DatabaseFailure {
  cause: 'load' | 'damaged';
  /** The native error text. */
  error: string;
}

let current: DatabaseFailure | null = null;
const listeners = new Set<() => void>();

function publish(next: DatabaseFailure | null): void {
  if (next?.cause === current?.cause && next?.error === current?.error) return;
  current = next;
  for (const listener of listeners) listener();
}

export function noteLoadFailure(error: unknown): void {
  // A damaged file found by a read stays known, whatever a later load says.
  if (current?.cause !== 'damaged') publish({ cause: 'load', error: String(error) });
}

/** A load that answers again after a failed one (a lock that has passed) makes the database usable. */
export function noteLoadSuccess(): void {
  if (current?.cause === 'load') publish(null);
}

const sqliteCode = /^error returned from database: \(code: (\d+)\)/;
// SQLITE_CORRUPT ("database disk image is malformed", with its extended codes) and SQLITE_NOTADB.
const damagedFileCodes = new Set([11, 26]);
// The program's reads name only the schema's tables and columns: a file that lacks one was changed
// by something else, and no screen can show what it holds. A lock or a full disk passes; this does not.
const notTheSchema = /^error returned from database: \(code: 1\) no such (table|column): /;

function isDamagedFileError(error: unknown): error is string {
  if (typeof error !== 'string') return false;
  const code = sqliteCode.exec(error)?.[1];
  return (code !== undefined && damagedFileCodes.has(Number(code) & 0xff)) || notTheSchema.test(error);
}

/**
 * Notes a read's failure when it says the file is damaged or its tables are not the schema's; other
 * failures are the screen's own.
 */
export function noteReadFailure(error: unknown): void {
  if (isDamagedFileError(error)) publish({ cause: 'damaged', error });
}

export function currentDatabaseFailure(): DatabaseFailure | null {
  return current;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useDatabaseFailure(): DatabaseFailure | null {
  return useSyncExternalStore(subscribe, currentDatabaseFailure);
}

/** Tests start each case with a usable database. */
export function forgetDatabaseFailure(): void {
  publish(null);
}
