// Invoices and quotes as the tests of the shared document code store and read them: one entry per kind.
import type { LineValues } from '@/documents/lines/line-items';
import { createInvoice, type InvoiceHeaderValues } from '@/invoices/invoice-writes';
import { createQuote, type QuoteHeaderValues } from '@/quotes/quote-writes';
import { invoiceHeader } from './invoice-fixtures';
import { quoteHeader } from './quote-fixtures';

export const invoiceKind = {
  noun: 'invoice',
  title: 'Invoice',
  table: 'invoices',
  lineOwner: 'invoice_id',
  counter: 'invoice_next_number',
  /** Writes an invoice of the fixture header with `fields`, using up no number; answers its id. */
  store: (fields: Partial<InvoiceHeaderValues>, lines: readonly LineValues[] = []) =>
    createInvoice(invoiceHeader(fields), lines, false),
} as const;

export const quoteKind = {
  noun: 'quote',
  title: 'Quote',
  table: 'quotes',
  lineOwner: 'quote_id',
  counter: 'quote_next_number',
  /** Writes a quote of the fixture header with `fields`, using up no number; answers its id. */
  store: (fields: Partial<QuoteHeaderValues>, lines: readonly LineValues[] = []) =>
    createQuote(quoteHeader(fields), lines, false),
} as const;

export type DocumentKindUnderTest = typeof invoiceKind | typeof quoteKind;
