import { executeAllOrNothing } from '@/data/all-or-nothing';
import { getBusinessProfile } from '@/data/business-profile';
import { useInvalidatingMutation } from '@/data/invalidate';
import { dashboardStatsKey } from '@/data/query-keys';
import type { Invoice } from '@/data/records';
import { documentNumber } from '@/documents/data/document-number';
import { documentCreateStatements, type DocumentKind } from '@/documents/data/document-writes';
import { dueDateAfterTerms, toIsoDate, unusableTermsText } from '@/data/dates';
import { toDisplayLineItems, toLineValues } from '@/documents/lines/line-items';
import { invoiceDetailKey, invoicesQueryKey, nextInvoiceNumberKey } from '@/invoices/invoice-data';
import { invoiceHeaderColumns, invoiceKind } from '@/invoices/invoice-writes';
import { getQuoteDetail, quoteDetailKey, quoteEditKey, quotesQueryKey } from './quote-data';

export const missingProfile = 'Business profile not found';
export const missingQuote = 'Quote not found';

// The invoice a quote becomes: the editor's header values but the customer's PO number, which keeps
// its column default, and its origin.
const invoiceFromQuote: DocumentKind<keyof Invoice> = {
  ...invoiceKind,
  headerColumns: [...invoiceHeaderColumns.filter((column) => column !== 'po_number'), 'converted_from_quote_id'],
  createDefaults: {},
};

export interface ConvertedQuote {
  invoiceId: string;
  /** Said with the conversion when the payment terms gave no due date; undefined when they did. */
  dueDateNote?: string;
}

/**
 * Writes a draft invoice from the quote, numbered from the invoice counter, with the quote's lines,
 * advances that counter and marks the quote "invoiced", all or nothing. One moment stamps everything.
 */
export async function convertQuoteToInvoice(quoteId: string): Promise<ConvertedQuote> {
  const { quote, lineItems } = await getQuoteDetail(quoteId);
  if (!quote) throw new Error(missingQuote);
  const profile = await getBusinessProfile();
  if (!profile) throw new Error(missingProfile);

  const moment = new Date();
  const now = moment.toISOString();
  const invoiceId = crypto.randomUUID();
  const due = dueDateAfterTerms(moment, profile.payment_terms_days);
  const header = {
    number: documentNumber(profile.invoice_prefix, profile.invoice_next_number),
    status: 'draft',
    issue_date: toIsoDate(moment),
    due_date: due.date,
    contact_id: quote.contact_id,
    currency: quote.currency,
    exchange_rate: quote.exchange_rate,
    discount_percent: quote.discount_percent,
    discount_label: quote.discount_label,
    notes: quote.notes,
    terms_and_conditions: quote.terms_and_conditions,
    reference: quote.reference,
    converted_from_quote_id: quote.id,
  };
  await executeAllOrNothing([
    ...documentCreateStatements(
      invoiceFromQuote,
      invoiceId,
      header,
      toLineValues(toDisplayLineItems(lineItems)),
      true,
      now,
    ),
    {
      sql: "UPDATE quotes SET status='invoiced', converted_to_invoice_id=?, converted_at=?, updated_at=? WHERE id=?",
      params: [invoiceId, now, now, quote.id],
    },
  ]);
  return { invoiceId, dueDateNote: due.byTerms ? undefined : unusableTermsText(profile.payment_terms_days) };
}

/**
 * Also refreshes the quote's edit form, so an editor opened afterwards shows "invoiced" and can
 * not save the old status back over it.
 */
export function useConvertQuoteToInvoice() {
  return useInvalidatingMutation(convertQuoteToInvoice, ({ invoiceId }, quoteId) => [
    [quotesQueryKey],
    quoteDetailKey(quoteId),
    quoteEditKey(quoteId),
    [invoicesQueryKey],
    invoiceDetailKey(invoiceId),
    nextInvoiceNumberKey,
    dashboardStatsKey,
  ]);
}
