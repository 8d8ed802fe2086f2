import type { Invoice } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';
import type { DocumentDetail } from '@/documents/data/document-reads';
import { pdfDataPicker, type InvoicePdfData } from '@/documents/pdf/document-template-props';

export type InvoiceWithContact = Invoice & DocumentContactFields;

/** An invoice with its customer's details, and its lines in `sort_order`; no `invoice` when none has the id. */
export type InvoiceDetailData = DocumentDetail<'invoice', Invoice>;

/** The fields of a detail row that the documents print, copied unchanged; the customer's too. */
export const toInvoicePdfData: (invoice: InvoiceWithContact) => InvoicePdfData = pdfDataPicker<InvoicePdfData>({
  number: true,
  status: true,
  issue_date: true,
  due_date: true,
  paid_at: true,
  currency: true,
  discount_percent: true,
  notes: true,
  terms_and_conditions: true,
  po_number: true,
  reference: true,
});
