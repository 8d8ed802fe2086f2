import { selectFirstRow, selectRows } from '@/data/database';
import type { LineItem } from '@/data/records';
import { documentContactColumns, type DocumentContactFields } from './document-contact';
import { proposeNumber, type NumberProposal } from './document-number';

export type DocumentTable = 'invoices' | 'quotes';

// Table, column and alias names are fixed here, never taken from input. `name` is the field the
// detail and edit reads hold the row in; `fallbackPrefix` numbers a book without a business profile.
const storage = {
  invoices: {
    alias: 'i',
    lineOwner: 'invoice_id',
    name: 'invoice',
    prefix: 'invoice_prefix',
    counter: 'invoice_next_number',
    fallbackPrefix: 'INV-',
  },
  quotes: {
    alias: 'q',
    lineOwner: 'quote_id',
    name: 'quote',
    prefix: 'quote_prefix',
    counter: 'quote_next_number',
    fallbackPrefix: 'Q-',
  },
} as const;

type DocumentName<Table extends DocumentTable> = (typeof storage)[Table]['name'];

/** A stored document's row (absent when no document has the id) and its lines in their order. */
interface StoredDocument<Row> {
  row?: Row;
  lines: LineItem[];
}

/** A document joined with its customer's details, under its kind's name, and its lines in `sort_order`. */
export type DocumentDetail<Name extends string, Row> = { [Field in Name]?: Row & DocumentContactFields } & {
  lineItems: LineItem[];
};

/** A document's plain row under its kind's name, and its lines in `sort_order`. */
export type DocumentEditLoad<Name extends string, Row> = { [Field in Name]?: Row } & { items: LineItem[] };

const readLines = (table: DocumentTable, id: string) =>
  selectRows<LineItem>(`SELECT * FROM line_items WHERE ${storage[table].lineOwner} = ? ORDER BY sort_order`, [id]);

/** The row joined with its customer's details, as detail screens and documents show it. */
async function readDocumentDetail<Row>(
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
async function readDocumentForEdit<Row>(table: DocumentTable, id: string): Promise<StoredDocument<Row>> {
  const row = await selectFirstRow<Row>(`SELECT * FROM ${table} WHERE id = ?`, [id]);
  return { row: row ?? undefined, lines: await readLines(table, id) };
}

/**
 * The number a new document of the kind is offered and the business's payment terms, days. Only
 * reads: the counter advances when a document is created.
 */
export async function readNumberProposal(
  table: DocumentTable,
): Promise<{ proposal: NumberProposal; paymentTermsDays: number }> {
  const { prefix, counter, fallbackPrefix } = storage[table];
  const profile = await selectFirstRow<{
    prefix: string;
    next: number;
    payment_terms_days: number;
    default_tax_rate: number;
    default_currency: string;
  }>(
    `SELECT ${prefix} as prefix, ${counter} as next, payment_terms_days, default_tax_rate, default_currency FROM business_profile LIMIT 1`,
  );
  if (!profile) return { proposal: proposeNumber(fallbackPrefix, 1, 15, 'ZAR'), paymentTermsDays: 30 };
  return {
    proposal: proposeNumber(profile.prefix, profile.next, profile.default_tax_rate, profile.default_currency),
    paymentTermsDays: profile.payment_terms_days,
  };
}

/** The detail and edit reads of one kind, each answering the row under the kind's name. */
export function documentReads<Table extends DocumentTable, Row>(table: Table) {
  const { name } = storage[table];
  return {
    async detail(id: string): Promise<DocumentDetail<DocumentName<Table>, Row>> {
      const { row, lines } = await readDocumentDetail<Row>(table, id);
      return { [name]: row, lineItems: lines } as DocumentDetail<DocumentName<Table>, Row>;
    },
    async edit(id: string): Promise<DocumentEditLoad<DocumentName<Table>, Row>> {
      const { row, lines } = await readDocumentForEdit<Row>(table, id);
      return { [name]: row, items: lines } as DocumentEditLoad<DocumentName<Table>, Row>;
    },
  };
}
