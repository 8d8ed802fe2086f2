import { useMutation, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { executeSql, selectFirstRow, type SqlValue } from '@/data/database';
import type { InvoiceStatus } from '@/data/records';
import { invoiceDetailKey, invoiceEditKey, invoicesQueryKey, nextInvoiceNumberKey } from './invoice-data';
import { lineItemsInsert, type LineValues } from './line-items';

/** The thirteen editable fields of an invoice, in the order the statements write them. */
export interface InvoiceHeaderValues {
  number: string;
  status: InvoiceStatus;
  issue_date: string;
  due_date: string;
  contact_id: string | null;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  discount_label: string;
  notes: string;
  terms_and_conditions: string;
  po_number: string;
  reference: string;
}

/** On create, a null or absent value takes its default (number, dates and customer have none). */
export type NewInvoiceHeader = { [Field in keyof InvoiceHeaderValues]?: InvoiceHeaderValues[Field] | null };

const headerColumns = [
  'number', 'status', 'issue_date', 'due_date', 'contact_id', 'currency', 'exchange_rate',
  'discount_percent', 'discount_label', 'notes', 'terms_and_conditions', 'po_number', 'reference',
] as const satisfies readonly (keyof InvoiceHeaderValues)[];

const createDefaults: Partial<Record<keyof InvoiceHeaderValues, SqlValue>> = {
  status: 'draft',
  currency: 'ZAR',
  exchange_rate: 1,
  discount_percent: 0,
  discount_label: 'Discount',
  notes: '',
  terms_and_conditions: '',
  po_number: '',
  reference: '',
};

// The dashboard's figures; its own module reads them under this key.
const dashboardStatsKey = ['dashboard-stats'] as const;

export const voidRefusal = 'A paid or partially paid invoice cannot be voided.';

const placeholders = (values: readonly unknown[]) => values.map(() => '?').join(', ');

interface Statement {
  sql: string;
  params: SqlValue[];
}

/** Runs the compensating statements of a failed save, each on its own, then fails with the save's error. */
async function undoAndFail(undo: readonly Statement[], failure: unknown): Promise<never> {
  for (const statement of undo) {
    try {
      await executeSql(statement.sql, statement.params);
    } catch (undoFailure) {
      console.error('Could not undo a failed invoice save:', undoFailure);
    }
  }
  throw failure;
}

/**
 * Inserts the invoice, then its lines, then advances the counter when asked. A failure after the
 * invoice row went in deletes that row again (its lines go with it), so a failed create leaves no
 * half-written invoice and no used-up number.
 */
export async function createInvoice(
  header: NewInvoiceHeader,
  lines: readonly LineValues[],
  advanceCounter: boolean,
): Promise<string> {
  const id = crypto.randomUUID();
  const now = new Date().toISOString();
  const values = headerColumns.map((column) => header[column] ?? createDefaults[column]);
  await executeSql(
    `INSERT INTO invoices (id, ${headerColumns.join(', ')}, created_at, updated_at) VALUES (${placeholders([id, ...values, now, now])})`,
    [id, ...values, now, now],
  );
  try {
    const insert = lineItemsInsert('invoice_id', id, lines, now);
    if (insert) await executeSql(insert.sql, insert.params);
    if (advanceCounter) {
      await executeSql('UPDATE business_profile SET invoice_next_number = invoice_next_number + 1, updated_at = ?', [now]);
    }
  } catch (failure) {
    await undoAndFail([{ sql: 'DELETE FROM invoices WHERE id = ?', params: [id] }], failure);
  }
  return id;
}

const headerUpdate = `UPDATE invoices SET ${headerColumns.map((column) => `${column}=?`).join(', ')}, updated_at=? WHERE id=?`;

type StoredHeader = InvoiceHeaderValues & { updated_at: string };

/**
 * Writes the header and replaces the lines. The stored header is read first and the new lines go in
 * under fresh ids before anything else changes; the old lines are deleted last. A failure at any
 * step puts the stored header back and takes the new lines out again, so the invoice is left exactly
 * as it was, header and lines.
 */
export async function updateInvoice(id: string, header: InvoiceHeaderValues, lines: readonly LineValues[]): Promise<void> {
  const now = new Date().toISOString();
  const stored = await selectFirstRow<StoredHeader>(
    `SELECT ${headerColumns.join(', ')}, updated_at FROM invoices WHERE id = ?`,
    [id],
  );
  const insert = lineItemsInsert('invoice_id', id, lines, now);
  const newIds = insert?.ids ?? [];
  if (insert) await executeSql(insert.sql, insert.params);
  const undo: Statement[] = [];
  if (stored) {
    undo.push({ sql: headerUpdate, params: [...headerColumns.map((column) => stored[column]), stored.updated_at, id] });
  }
  if (newIds.length) undo.push({ sql: `DELETE FROM line_items WHERE id IN (${placeholders(newIds)})`, params: newIds });
  try {
    await executeSql(headerUpdate, [...headerColumns.map((column) => header[column]), now, id]);
    await executeSql(
      `DELETE FROM line_items WHERE invoice_id = ?${newIds.length ? ` AND id NOT IN (${placeholders(newIds)})` : ''}`,
      [id, ...newIds],
    );
  } catch (failure) {
    await undoAndFail(undo, failure);
  }
}

export async function markInvoicePaid(id: string): Promise<void> {
  const now = new Date().toISOString();
  await executeSql("UPDATE invoices SET status='paid', paid_at=?, updated_at=? WHERE id=?", [now, now, id]);
}

/** Refuses a paid or partially paid invoice; an unknown id changes nothing and is no error. */
export async function voidInvoice(id: string): Promise<void> {
  const now = new Date().toISOString();
  const row = await selectFirstRow<{ status: InvoiceStatus }>('SELECT status FROM invoices WHERE id = ?', [id]);
  if (row?.status === 'paid' || row?.status === 'partiallyPaid') throw new Error(voidRefusal);
  await executeSql("UPDATE invoices SET status='void', updated_at=? WHERE id=?", [now, id]);
}

// Marks the keys stale (prefix match) and refetches those in use, without waiting for the refetches.
function useInvalidate() {
  const queryClient = useQueryClient();
  return (keys: readonly QueryKey[]) => {
    for (const queryKey of keys) void queryClient.invalidateQueries({ queryKey });
  };
}

export interface CreateInvoiceInput {
  header: NewInvoiceHeader;
  lines: readonly LineValues[];
  advanceCounter: boolean;
}

export function useCreateInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: ({ header, lines, advanceCounter }: CreateInvoiceInput) => createInvoice(header, lines, advanceCounter),
    onSuccess: (id) => invalidate([[invoicesQueryKey], invoiceDetailKey(id), nextInvoiceNumberKey, dashboardStatsKey]),
  });
}

export interface UpdateInvoiceInput {
  id: string;
  header: InvoiceHeaderValues;
  lines: readonly LineValues[];
}

export function useUpdateInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: ({ id, header, lines }: UpdateInvoiceInput) => updateInvoice(id, header, lines),
    onSuccess: (_, { id }) =>
      invalidate([[invoicesQueryKey], invoiceDetailKey(id), invoiceEditKey(id), nextInvoiceNumberKey, dashboardStatsKey]),
  });
}

// Both also refresh the edit form's copy, so an editor opened next never shows the old status.
export function useMarkInvoicePaid() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: markInvoicePaid,
    onSuccess: (_, id) => invalidate([invoiceDetailKey(id), invoiceEditKey(id), [invoicesQueryKey], dashboardStatsKey]),
  });
}

export function useVoidInvoice() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: voidInvoice,
    onSuccess: (_, id) => invalidate([invoiceDetailKey(id), invoiceEditKey(id), [invoicesQueryKey]]),
  });
}
