import type { QueryKey } from '@tanstack/react-query';
import { executeAllOrNothing, type Statement } from '@/data/all-or-nothing';
import type { SqlValue } from '@/data/database';
import { useInvalidatingMutation } from '@/data/invalidate';
import { dashboardStatsKey } from '@/data/query-keys';
import { lineItemsInsert, type LineValues } from '@/documents/lines/line-items';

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

/** What a create mutation of either kind takes. */
export interface CreateDocumentInput<Header> {
  header: NewDocumentHeader<Header>;
  lines: readonly LineValues[];
  incrementNumber: boolean;
}

/** What an update mutation of either kind takes. */
export interface UpdateDocumentInput<Header> {
  id: string;
  header: Header;
  lines: readonly LineValues[];
}

type HeaderValues<Column extends string> = Readonly<Record<Column, SqlValue>>;

const placeholders = (values: readonly unknown[]) => values.map(() => '?').join(', ');

/**
 * The statements that write a new document with the given id: its row, the counter when asked and
 * its lines. `now` stamps everything written.
 */
export function documentCreateStatements<Column extends string>(
  kind: DocumentKind<Column>,
  id: string,
  header: Partial<HeaderValues<Column>>,
  lines: readonly LineValues[],
  incrementNumber: boolean,
  now: string,
): Statement[] {
  const values = kind.headerColumns.map((column) => header[column] ?? kind.createDefaults[column]);
  const columns = ['id', ...kind.headerColumns, 'created_at', 'updated_at'];
  const insert = lineItemsInsert(kind.lineOwner, id, lines, now);
  return [
    {
      sql: `INSERT INTO ${kind.table} (${columns.join(', ')}) VALUES (${placeholders(columns)})`,
      params: [id, ...values, now, now],
    },
    ...(incrementNumber
      ? [{ sql: `UPDATE business_profile SET ${kind.counter} = ${kind.counter} + 1, updated_at = ?`, params: [now] }]
      : []),
    ...(insert ? [insert] : []),
  ];
}

/** Writes the document and its lines and, when asked, advances the counter, all or nothing. Answers the new id. */
export async function createDocument<Column extends string>(
  kind: DocumentKind<Column>,
  header: Partial<HeaderValues<Column>>,
  lines: readonly LineValues[],
  incrementNumber: boolean,
): Promise<string> {
  const id = crypto.randomUUID();
  await executeAllOrNothing(
    documentCreateStatements(kind, id, header, lines, incrementNumber, new Date().toISOString()),
  );
  return id;
}

/** Writes the header and replaces the lines as a whole, all or nothing. */
export async function updateDocument<Column extends string>(
  kind: DocumentKind<Column>,
  id: string,
  header: HeaderValues<Column>,
  lines: readonly LineValues[],
): Promise<void> {
  const now = new Date().toISOString();
  const assignments = kind.headerColumns.map((column) => `${column}=?`).join(', ');
  const insert = lineItemsInsert(kind.lineOwner, id, lines, now);
  await executeAllOrNothing([
    {
      sql: `UPDATE ${kind.table} SET ${assignments}, updated_at=? WHERE id=?`,
      params: [...kind.headerColumns.map((column) => header[column]), now, id],
    },
    { sql: `DELETE FROM line_items WHERE ${kind.lineOwner} = ?`, params: [id] },
    ...(insert ? [insert] : []),
  ]);
}

/** The reads a save of one kind marks stale, with the keys its reads are cached under. */
export interface DocumentSaveKeys {
  list: string;
  detailKey: (id: string) => QueryKey;
  editKey: (id: string) => QueryKey;
  nextNumberKey: QueryKey;
}

/**
 * The kind's create and update, and their mutations. A create leaves no half-written document and no
 * used-up number when a step fails; an update leaves the previous header and lines. Every save also
 * refreshes the dashboard, which counts both kinds; only an update has an edit form to refresh.
 */
export function documentWrites<Header extends HeaderValues<Extract<keyof Header, string>>>(
  kind: DocumentKind<Extract<keyof Header, string>>,
  keys: DocumentSaveKeys,
) {
  const create = (header: NewDocumentHeader<Header>, lines: readonly LineValues[], incrementNumber: boolean) =>
    createDocument(kind, header, lines, incrementNumber);
  const update = (id: string, header: Header, lines: readonly LineValues[]) => updateDocument(kind, id, header, lines);
  return {
    create,
    update,
    useCreate: () =>
      useInvalidatingMutation(
        ({ header, lines, incrementNumber }: CreateDocumentInput<Header>) => create(header, lines, incrementNumber),
        (id) => [[keys.list], keys.detailKey(id), keys.nextNumberKey, dashboardStatsKey],
      ),
    useUpdate: () =>
      useInvalidatingMutation(
        ({ id, header, lines }: UpdateDocumentInput<Header>) => update(id, header, lines),
        (_, { id }) => [[keys.list], keys.detailKey(id), keys.editKey(id), keys.nextNumberKey, dashboardStatsKey],
      ),
  };
}
