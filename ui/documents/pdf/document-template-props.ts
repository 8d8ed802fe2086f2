import type { BusinessProfile, InvoiceStatus, LineItem, PdfPageSize, QuoteStatus } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';

/** What the invoice document and its preview need of an invoice. */
export interface InvoicePdfData extends DocumentContactFields {
  number: string;
  status: InvoiceStatus;
  issue_date: string;
  due_date: string;
  paid_at: string | null;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
  po_number: string;
  reference: string;
}

/** What the quote document and its preview need of a quote. */
export interface QuotePdfData extends DocumentContactFields {
  number: string;
  status: QuoteStatus;
  issue_date: string;
  expiry_date: string;
  accepted_at: string | null;
  declined_at: string | null;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
  reference: string;
}

const contactFields: Record<keyof DocumentContactFields, true> = {
  contact_name: true,
  contact_email: true,
  contact_phone: true,
  contact_address_line1: true,
  contact_address_line2: true,
  contact_city: true,
  contact_province: true,
  contact_postal_code: true,
  contact_country: true,
  contact_vat_number: true,
};

/**
 * Copies the fields a document prints from a detail row, unchanged: the kind's own, named in
 * `fields` once each in the order the documents list them (the type refuses a missing or extra
 * one), then the customer's.
 */
export function pdfDataPicker<PdfData extends DocumentContactFields>(
  fields: Record<Exclude<keyof PdfData, keyof DocumentContactFields>, true>,
) {
  const names = Object.keys({ ...fields, ...contactFields }) as (keyof PdfData)[];
  return (row: PdfData): PdfData => Object.fromEntries(names.map((name) => [name, row[name]])) as unknown as PdfData;
}

export interface SharedTemplateProps {
  /** The stored lines in `sort_order`. */
  items: readonly LineItem[];
  business: BusinessProfile;
  /** "A4" when not given. */
  pageSize?: PdfPageSize;
  /** The number and the header rule; the default gold when not given. */
  accentColor?: string;
}

export interface InvoiceTemplateProps extends SharedTemplateProps {
  invoice: InvoicePdfData;
}

export interface QuoteTemplateProps extends SharedTemplateProps {
  quote: QuotePdfData;
}

/** The props of the four document templates: the invoice and quote PDFs and their previews. */
export type DocumentTemplateProps = InvoiceTemplateProps | QuoteTemplateProps;
