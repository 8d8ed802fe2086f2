import { selectFirstRow, selectRows } from '@/data/database';
import type { LineItem } from '@/data/records';
import { documentContactColumns, type DocumentContactFields } from './document-contact';

export type DocumentTable = 'invoices' | 'quotes';

// Table names and aliases are fixed here, never taken from input.
const storage = {
  invoices: { alias: 'i', lineOwner: 'invoice_id' },
  quotes: { alias: 'q', lineOwner: 'quote_id' },
} as const;

/** A stored document's row (absent when no document has the id) and its lines in their order. */
export interface StoredDocument<Row> {
  row?: Row;
  lines: LineItem[];
}

const readLines = (table: DocumentTable, id: string) =>
  selectRows<LineItem>(`SELECT * FROM line_items WHERE ${storage[table].lineOwner} = ? ORDER BY sort_order`, [id]);

/** The row joined with its customer's details, as detail screens and documents show it. */
export async function readDocumentDetail<Row>(
  table: DocumentTable,
  id: string,
): Promise<StoredDocument<Row & DocumentContactFields>> {
  const { alias } = storage[table];
  const row = await selectFirstRow<Row & DocumentContactFields>(
    `SELECT ${alias}.*, ${documentContactColumns} FROM ${table} ${alias} LEFT JOIN contacts c ON c.id = ${alias}.contact_id WHERE ${alias}.id = ?`,
    [id],
  );
  return { row: row ?? undefined, lines: await readLines(table, id) };
}

/** The plain row, as an editor loads it. */
export async function readDocumentForEdit<Row>(table: DocumentTable, id: string): Promise<StoredDocument<Row>> {
  const row = await selectFirstRow<Row>(`SELECT * FROM ${table} WHERE id = ?`, [id]);
  return { row: row ?? undefined, lines: await readLines(table, id) };
}
