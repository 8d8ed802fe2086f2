import { DocumentForm, initialDocumentHeader, type DocumentFormSetup } from '@/documents/editor/document-form';
import { addDays, toIsoDate } from '@/data/dates';
import { useNextQuoteNumber, useQuoteForEdit, type NextQuoteNumber, type QuoteEditData } from './quote-data';
import { quoteStatuses } from './quote-status';
import { quoteHeaderColumns, useCreateQuote, useUpdateQuote, type QuoteHeaderValues } from './quote-writes';

/** The days from a new quote's issue date to its expiry date. */
export const quoteValidityDays = 30;

const quoteFormSetup: DocumentFormSetup<QuoteHeaderValues, NextQuoteNumber, QuoteEditData> = {
  noun: 'quote',
  title: 'Quote',
  path: '/quotes',
  notesPlaceholder: 'Notes to the customer (printed on quote)…',
  termsPlaceholder: 'Validity period, assumptions, etc.…',
  headerFields: {
    numberLabel: 'Quote #',
    statuses: quoteStatuses,
    dueDate: { label: 'Valid Until', name: 'expiry_date', id: 'expiry-date' },
  },
  headerColumns: quoteHeaderColumns,
  // The expiry date stays when the proposal arrives.
  initialHeader: (now) => ({ ...initialDocumentHeader(now), expiry_date: toIsoDate(addDays(now, quoteValidityDays)) }),
  useProposal: () => useNextQuoteNumber(true).data,
  useEditLoad: useQuoteForEdit,
  pickStored: (load) => (load.quote ? { row: load.quote, lines: load.items } : null),
  useCreate: useCreateQuote,
  useUpdate: useUpdateQuote,
};

/** Creates a quote under "quotes/new" and edits one under "quotes/:id/edit". */
export function QuoteForm() {
  return <DocumentForm setup={quoteFormSetup} />;
}
