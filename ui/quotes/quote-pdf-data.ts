import type { LineItem, Quote } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';
import type { QuotePdfData } from '@/documents/pdf/document-template-props';

export type QuoteWithContact = Quote & DocumentContactFields;

/** A quote with its customer's details, and its lines in `sort_order`; no `quote` when none has the id. */
export interface QuoteDetailData {
  quote?: QuoteWithContact;
  lineItems: LineItem[];
}

// Every field once, in the order the documents list them; the type refuses a missing or extra one.
const quotePdfFields: Record<keyof QuotePdfData, true> = {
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

/** The fields of a detail row that the documents print, copied unchanged. */
export function toQuotePdfData(quote: QuoteWithContact): QuotePdfData {
  const fields = Object.keys(quotePdfFields) as (keyof QuotePdfData)[];
  return Object.fromEntries(fields.map((field) => [field, quote[field]])) as unknown as QuotePdfData;
}
