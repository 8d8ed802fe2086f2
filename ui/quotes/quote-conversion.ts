import { getBusinessProfile } from '@/data/business-profile';
import { executeSql } from '@/data/database';
import { useInvalidatingMutation } from '@/data/invalidate';
import { dashboardStatsKey } from '@/data/query-keys';
import type { Invoice } from '@/data/records';
import { dueDateAfterTerms, toIsoDate } from '@/documents/dates';
import { documentNumber } from '@/documents/document-number';
import { createDocument, undoAndFail, type DocumentKind } from '@/documents/document-writes';
import { toDisplayLineItems, toLineValues } from '@/documents/line-items';
import { invoiceDetailKey, invoicesQueryKey, nextInvoiceNumberKey } from '@/invoices/invoice-data';
import { getQuoteDetail, quoteDetailKey, quoteEditKey, quotesQueryKey } from './quote-data';

export const missingProfile = 'Business profile not found';
export const missingQuote = 'Quote not found';

// The invoice a quote becomes: its header values and its origin. `po_number` keeps its column default.
const invoiceFromQuote: DocumentKind<keyof Invoice> = {
  table: 'invoices',
  lineOwner: 'invoice_id',
  counter: 'invoice_next_number',
  headerColumns: [
    'number', 'status', 'issue_date', 'due_date', 'contact_id', 'currency', 'exchange_rate', 'discount_percent',
    'discount_label', 'notes', 'terms_and_conditions', 'reference', 'converted_from_quote_id',
  ],
  createDefaults: {},
};

/**
 * Writes a draft invoice from the quote, numbered from the invoice counter, with the quote's lines,
 * then marks the quote "invoiced". One moment stamps everything. A failure at any step leaves no
 * invoice, the counter where it was and the quote unmarked: the invoice and its lines are written
 * and the counter advanced with the same compensation as any new invoice, and a failed mark takes
 * the invoice and then the number back again.
 */
export async function convertQuoteToInvoice(quoteId: string): Promise<string> {
  const { quote, lineItems } = await getQuoteDetail(quoteId);
  if (!quote) throw new Error(missingQuote);
  const profile = await getBusinessProfile();
  if (!profile) throw new Error(missingProfile);

  const moment = new Date();
  const now = moment.toISOString();
  const header = {
    number: documentNumber(profile.invoice_prefix, profile.invoice_next_number),
    status: 'draft',
    issue_date: toIsoDate(moment),
    due_date: dueDateAfterTerms(moment, profile.payment_terms_days),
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
  const invoiceId = await createDocument(invoiceFromQuote, header, toLineValues(toDisplayLineItems(lineItems)), true, now);
  try {
    await executeSql(
      "UPDATE quotes SET status='invoiced', converted_to_invoice_id=?, converted_at=?, updated_at=? WHERE id=?",
      [invoiceId, now, now, quote.id],
    );
  } catch (failure) {
    // The number goes back only with its invoice: an invoice left in place keeps its number taken.
    const undo = [
      { sql: 'DELETE FROM invoices WHERE id = ?', params: [invoiceId] },
      {
        sql: 'UPDATE business_profile SET invoice_next_number = invoice_next_number - 1, updated_at = ?',
        params: [profile.updated_at],
      },
    ];
    await undoAndFail('invoices', undo, failure, { stopAtFailure: true });
  }
  return invoiceId;
}

/**
 * Also refreshes the quote's edit form, so an editor opened afterwards shows "invoiced" and can
 * not save the old status back over it.
 */
export function useConvertQuoteToInvoice() {
  return useInvalidatingMutation(convertQuoteToInvoice, (invoiceId, quoteId) => [
    [quotesQueryKey],
    quoteDetailKey(quoteId),
    quoteEditKey(quoteId),
    [invoicesQueryKey],
    invoiceDetailKey(invoiceId),
    nextInvoiceNumberKey,
    dashboardStatsKey,
  ]);
}
