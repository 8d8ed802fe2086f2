import type { BusinessProfile, LineItem, PdfPageSize } from '@/data/records';
import type { InvoicePdfData } from '@/invoices/invoice-data';
import type { QuotePdfData } from '@/quotes/quote-pdf-data';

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
