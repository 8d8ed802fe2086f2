import { invoke } from './bridge';
import { getDatabase, type SqlRow, type SqlValue } from './database';

/** A fetch's answer: each row the array of its values, in the order of the column names. */
interface CursorPage {
  rows: unknown[][];
  columns: string[];
}

/** The rows keyed by their column names, as a select answers them; of two columns with one name the later wins. */
function rowObjects<Row>({ rows, columns }: CursorPage): Row[] {
  return rows.map((values) => {
    const row: Record<string, unknown> = {};
    for (let column = 0; column < columns.length; column++) row[columns[column]] = values[column];
    return row as Row;
  });
}

/**
 * The rows of one select, `pageRows` at a time, read through a cursor of the native side: one
 * statement on one connection, so every page comes from the same moment of the database however
 * much is written meanwhile. The next page is asked for while the one before is used (and the
 * native side reads the one after it meanwhile). Pages are never empty; stopping early closes the
 * cursor. Rejects with the native error text.
 */
export async function* selectPages<Row = SqlRow>(
  query: string,
  params: readonly SqlValue[],
  pageRows: number,
): AsyncGenerator<Row[], void> {
  const { url } = await getDatabase();
  const cursor = await invoke('plugin:sql|open_cursor', { db: url, query, values: params, rows: pageRows });
  const fetchPage = async () => rowObjects<Row>((await invoke('plugin:sql|fetch_rows', { cursor })) as CursorPage);
  // The native side closes a cursor whose rows have ended or whose fetch failed.
  let open = true;
  let next = fetchPage();
  try {
    for (;;) {
      let rows: Row[];
      try {
        rows = await next;
      } catch (failure) {
        open = false;
        throw failure;
      }
      const last = rows.length < pageRows;
      if (last) open = false;
      else next = fetchPage();
      if (rows.length) yield rows;
      if (last) return;
    }
  } finally {
    if (open) {
      // A fetch still under way ends first; its rows are not wanted.
      await next.catch(() => {});
      await invoke('plugin:sql|close_cursor', { cursor }).catch(() => {});
    }
  }
}
