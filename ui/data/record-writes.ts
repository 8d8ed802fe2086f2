import { executeSql, type SqlValue } from './database';

// The table and column names go into the statements as they are: they are fixed in code, never
// taken from input.

/** Inserts an active row under a fresh id with the columns' values, stamped now; answers the id. */
export async function insertActiveRow(
  table: string,
  columns: readonly string[],
  values: readonly SqlValue[],
): Promise<string> {
  const id = crypto.randomUUID();
  const now = new Date().toISOString();
  const allColumns = ['id', ...columns, 'is_archived', 'created_at', 'updated_at'];
  await executeSql(`INSERT INTO ${table} (${allColumns.join(', ')}) VALUES (${allColumns.map(() => '?').join(', ')})`, [
    id,
    ...values,
    0,
    now,
    now,
  ]);
  return id;
}

/** Writes the columns' values into the row `id` and stamps its `updated_at`. */
export async function updateRow(
  table: string,
  id: string,
  columns: readonly string[],
  values: readonly SqlValue[],
): Promise<void> {
  await executeSql(
    `UPDATE ${table} SET ${columns.map((column) => `${column} = ?`).join(', ')}, updated_at = ? WHERE id=?`,
    [...values, new Date().toISOString(), id],
  );
}
