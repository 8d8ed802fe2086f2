import { executeSql, selectFirstRow, type SqlValue } from '@/data/database';
import { lineItemsInsert, type LineValues } from './line-items';

/**
 * How one kind of document is stored, with `Column` the names of its header fields. The table and
 * column names go into the statements as they are: they are fixed in code, never taken from input.
 */
export interface DocumentKind<Column extends string> {
  table: 'invoices' | 'quotes';
  /** The column of `line_items` that names the document. */
  lineOwner: 'invoice_id' | 'quote_id';
  /** The business profile's counter that numbers new documents of this kind. */
  counter: 'invoice_next_number' | 'quote_next_number';
  /** The header fields an editor saves, in the order the statements write them. */
  headerColumns: readonly Column[];
  /** What a create writes for a header value that is null or absent. */
  createDefaults: Partial<Record<Column, SqlValue>>;
}

/** What a create writes for the header values invoices and quotes share, when null or absent. */
export const documentCreateDefaults = {
  status: 'draft',
  currency: 'ZAR',
  exchange_rate: 1,
  discount_percent: 0,
  discount_label: 'Discount',
  notes: '',
  terms_and_conditions: '',
  reference: '',
} as const;

/** On create, a null or absent value takes its default. */
export type NewDocumentHeader<Header> = { [Field in keyof Header]?: Header[Field] | null };

type HeaderValues<Column extends string> = Readonly<Record<Column, SqlValue>>;

export interface Statement {
  sql: string;
  params: SqlValue[];
}

const placeholders = (values: readonly unknown[]) => values.map(() => '?').join(', ');

/**
 * Runs the compensating statements of a failed save, each on its own, then fails with the save's
 * error. With `stopAtFailure`, a statement that fails ends the undo, for when each later statement
 * is only right once the ones before it took effect.
 */
export async function undoAndFail(
  table: string,
  undo: readonly Statement[],
  failure: unknown,
  { stopAtFailure = false } = {},
): Promise<never> {
  for (const statement of undo) {
    try {
      await executeSql(statement.sql, statement.params);
    } catch (undoFailure) {
      console.error(`Could not undo a failed save in ${table}:`, undoFailure);
      if (stopAtFailure) break;
    }
  }
  throw failure;
}

/**
 * Inserts the document, then its lines, then advances the counter when asked. A failure after the
 * document row went in deletes that row again (its lines go with it), so a failed create leaves no
 * half-written document and no used-up number. `now` stamps everything written.
 */
export async function createDocument<Column extends string>(
  kind: DocumentKind<Column>,
  header: Partial<HeaderValues<Column>>,
  lines: readonly LineValues[],
  advanceCounter: boolean,
  now = new Date().toISOString(),
): Promise<string> {
  const id = crypto.randomUUID();
  const values = kind.headerColumns.map((column) => header[column] ?? kind.createDefaults[column]);
  const columns = ['id', ...kind.headerColumns, 'created_at', 'updated_at'];
  await executeSql(
    `INSERT INTO ${kind.table} (${columns.join(', ')}) VALUES (${placeholders(columns)})`,
    [id, ...values, now, now],
  );
  try {
    const insert = lineItemsInsert(kind.lineOwner, id, lines, now);
    if (insert) await executeSql(insert.sql, insert.params);
    if (advanceCounter) {
      await executeSql(`UPDATE business_profile SET ${kind.counter} = ${kind.counter} + 1, updated_at = ?`, [now]);
    }
  } catch (failure) {
    await undoAndFail(kind.table, [{ sql: `DELETE FROM ${kind.table} WHERE id = ?`, params: [id] }], failure);
  }
  return id;
}

/**
 * Writes the header and replaces the lines. The stored header is read first and the new lines go in
 * under fresh ids before anything else changes; the old lines are deleted last. A failure at any
 * step puts the stored header back and takes the new lines out again, so the document is left
 * exactly as it was, header and lines.
 */
export async function updateDocument<Column extends string>(
  kind: DocumentKind<Column>,
  id: string,
  header: HeaderValues<Column>,
  lines: readonly LineValues[],
): Promise<void> {
  const now = new Date().toISOString();
  const assignments = kind.headerColumns.map((column) => `${column}=?`).join(', ');
  const headerUpdate = `UPDATE ${kind.table} SET ${assignments}, updated_at=? WHERE id=?`;
  const stored = await selectFirstRow<HeaderValues<Column | 'updated_at'>>(
    `SELECT ${kind.headerColumns.join(', ')}, updated_at FROM ${kind.table} WHERE id = ?`,
    [id],
  );
  const insert = lineItemsInsert(kind.lineOwner, id, lines, now);
  const newIds = insert?.ids ?? [];
  if (insert) await executeSql(insert.sql, insert.params);
  const undo: Statement[] = [];
  if (stored) {
    undo.push({ sql: headerUpdate, params: [...kind.headerColumns.map((column) => stored[column]), stored.updated_at, id] });
  }
  if (newIds.length) undo.push({ sql: `DELETE FROM line_items WHERE id IN (${placeholders(newIds)})`, params: newIds });
  try {
    await executeSql(headerUpdate, [...kind.headerColumns.map((column) => header[column]), now, id]);
    await executeSql(
      `DELETE FROM line_items WHERE ${kind.lineOwner} = ?${newIds.length ? ` AND id NOT IN (${placeholders(newIds)})` : ''}`,
      [id, ...newIds],
    );
  } catch (failure) {
    await undoAndFail(kind.table, undo, failure);
  }
}
