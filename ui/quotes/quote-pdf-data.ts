import type { Quote } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';
import type { DocumentDetail } from '@/documents/data/document-reads';
import { pdfDataPicker, type QuotePdfData } from '@/documents/pdf/document-template-props';

export type QuoteWithContact = Quote & DocumentContactFields;

/** A quote with its customer's details, and its lines in `sort_order`; no `quote` when none has the id. */
export type QuoteDetailData = DocumentDetail<'quote', Quote>;

/** The fields of a detail row that the documents print, copied unchanged; the customer's too. */
export const toQuotePdfData: (quote: QuoteWithContact) => QuotePdfData = pdfDataPicker<QuotePdfData>({
  number: true,
  status: true,
  issue_date: true,
  expiry_date: true,
  accepted_at: true,
  declined_at: true,
  currency: true,
  discount_percent: true,
  notes: true,
  terms_and_conditions: true,
  reference: true,
});
