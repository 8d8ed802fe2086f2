import type { LineItem, Quote, QuoteStatus } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';

export type QuoteWithContact = Quote & DocumentContactFields;

/** A quote with its customer's details, and its lines in `sort_order`; no `quote` when none has the id. */
export interface QuoteDetailData {
  quote?: QuoteWithContact;
  lineItems: LineItem[];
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

// Every field once, in the order the documents list them; the type refuses a missing or extra one.
const quotePdfFields: Record<keyof QuotePdfData, true> = {
  number: true, status: true, issue_date: true, expiry_date: true, accepted_at: true, declined_at: true,
  currency: true, discount_percent: true, notes: true, terms_and_conditions: true, reference: true,
  contact_name: true, contact_email: true, contact_phone: true, contact_address_line1: true,
  contact_address_line2: true, contact_city: true, contact_province: true, contact_postal_code: true,
  contact_country: true, contact_vat_number: true,
};

/** The fields of a detail row that the documents print, copied unchanged. */
export function toQuotePdfData(quote: QuoteWithContact): QuotePdfData {
  const fields = Object.keys(quotePdfFields) as (keyof QuotePdfData)[];
  return Object.fromEntries(fields.map((field) => [field, quote[field]])) as unknown as QuotePdfData;
}
