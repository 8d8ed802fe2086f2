import { invoke } from './bridge';
import { noteLoadFailure, noteLoadSuccess } from './database-failure';

const databaseFileName = 'brellin.db';
export const databaseUrl = `sqlite:${databaseFileName}`;

/** Where the native side keeps the file, in general words: for when it has not said the exact path. */
export const databaseFileLocation = {
  usual: '~/.config/za.co.quorvex.app/brellin.db',
  configured: '$XDG_CONFIG_HOME/za.co.quorvex.app/brellin.db',
};

/** The absolute path of the file that the load opens. Asking creates nothing. */
export async function resolveDatabaseFile(): Promise<string> {
  const directory = await invoke('plugin:path|resolve_directory', { directory: 'appConfig' });
  if (typeof directory !== 'string' || !directory.startsWith('/')) {
    throw new Error(`no absolute configuration directory in the answer ${JSON.stringify(directory)}`);
  }
  return `${directory}/${databaseFileName}`;
}

/**
 * What a "?" placeholder may receive. Flags go as 1 or 0, never as booleans: the command set would
 * store true as the text "true". undefined and NaN travel as null.
 */
export type SqlValue = string | number | null | undefined;

export type SqlRow = Record<string, unknown>;

export interface DatabaseHandle {
  readonly url: string;
  select<Row = SqlRow>(query: string, values: readonly SqlValue[]): Promise<Row[]>;
  /** Answers rows affected and the last inserted row id. */
  execute(query: string, values: readonly SqlValue[]): Promise<[number, number]>;
}

function databaseHandle(url: string): DatabaseHandle {
  return {
    url,
    select: <Row>(query: string, values: readonly SqlValue[]) =>
      invoke('plugin:sql|select', { db: url, query, values }) as Promise<Row[]>,
    execute: (query, values) => invoke('plugin:sql|execute', { db: url, query, values }) as Promise<[number, number]>,
  };
}

// Kept for the life of the page, never closed. Every call that finds it empty sends its own load,
// so the first screen's queries all wait for a load of their own; each answer stores an equal handle.
let databaseConnection: DatabaseHandle | null = null;

export async function getDatabase(): Promise<DatabaseHandle> {
  if (databaseConnection) return databaseConnection;
  let url: string;
  try {
    url = (await invoke('plugin:sql|load', { db: databaseUrl })) as string;
  } catch (failure) {
    noteLoadFailure(failure);
    throw failure;
  }
  noteLoadSuccess();
  databaseConnection = databaseHandle(url);
  return databaseConnection;
}

export async function selectRows<Row = SqlRow>(query: string, params: readonly SqlValue[] = []): Promise<Row[]> {
  const database = await getDatabase();
  return database.select<Row>(query, params);
}

export async function executeSql(query: string, params: readonly SqlValue[] = []): Promise<void> {
  const database = await getDatabase();
  await database.execute(query, params);
}

/** The first row of a select, or null when it matched nothing. */
export async function selectFirstRow<Row = SqlRow>(
  query: string,
  params: readonly SqlValue[] = [],
): Promise<Row | null> {
  const rows = await selectRows<Row>(query, params);
  return rows[0] ?? null;
}
