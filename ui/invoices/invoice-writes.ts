import { executeSql, selectFirstRow } from '@/data/database';
import { useInvalidatingMutation } from '@/data/invalidate';
import { dashboardStatsKey } from '@/data/query-keys';
import type { Invoice, InvoiceStatus } from '@/data/records';
import {
  documentCreateDefaults,
  documentWrites,
  type DocumentKind,
  type NewDocumentHeader,
} from '@/documents/data/document-writes';
import { invoiceDetailKey, invoiceEditKey, invoicesQueryKey, nextInvoiceNumberKey } from './invoice-data';

/** The thirteen fields the editor saves, in the order the statements write them. */
export const invoiceHeaderColumns = [
  'number',
  'status',
  'issue_date',
  'due_date',
  'contact_id',
  'currency',
  'exchange_rate',
  'discount_percent',
  'discount_label',
  'notes',
  'terms_and_conditions',
  'po_number',
  'reference',
] as const satisfies readonly (keyof Invoice)[];

// The editor holds no customer until one is chosen; the database refuses an invoice without one.
export type InvoiceHeaderValues = Omit<Pick<Invoice, (typeof invoiceHeaderColumns)[number]>, 'contact_id'> & {
  contact_id: string | null;
};

/** On create, a null or absent value takes its default (number, dates and customer have none). */
export type NewInvoiceHeader = NewDocumentHeader<InvoiceHeaderValues>;

/** What a create writes for a header value that is null or absent; also a new invoice's start values. */
export const invoiceCreateDefaults = { ...documentCreateDefaults, po_number: '' } as const;

export const invoiceKind: DocumentKind<keyof InvoiceHeaderValues> = {
  table: 'invoices',
  lineOwner: 'invoice_id',
  counter: 'invoice_next_number',
  headerColumns: invoiceHeaderColumns,
  createDefaults: invoiceCreateDefaults,
};

export const voidRefusal = 'A paid or partially paid invoice cannot be voided.';

export const {
  create: createInvoice,
  update: updateInvoice,
  useCreate: useCreateInvoice,
  useUpdate: useUpdateInvoice,
} = documentWrites<InvoiceHeaderValues>(invoiceKind, {
  list: invoicesQueryKey,
  detailKey: invoiceDetailKey,
  editKey: invoiceEditKey,
  nextNumberKey: nextInvoiceNumberKey,
});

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

// Both also refresh the edit form's copy, so an editor opened next never shows the old status.
export function useMarkInvoicePaid() {
  return useInvalidatingMutation(markInvoicePaid, (_, id) => [
    invoiceDetailKey(id),
    invoiceEditKey(id),
    [invoicesQueryKey],
    dashboardStatsKey,
  ]);
}

export function useVoidInvoice() {
  return useInvalidatingMutation(voidInvoice, (_, id) => [
    invoiceDetailKey(id),
    invoiceEditKey(id),
    [invoicesQueryKey],
    dashboardStatsKey,
  ]);
}
