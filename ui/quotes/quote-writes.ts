import type { Quote } from '@/data/records';
import {
  documentCreateDefaults,
  documentWrites,
  type DocumentKind,
  type NewDocumentHeader,
} from '@/documents/data/document-writes';
import { nextQuoteNumberKey, quoteDetailKey, quoteEditKey, quotesQueryKey } from './quote-data';

/** The twelve fields the editor saves, in the order the statements write them. */
export const quoteHeaderColumns = [
  'number',
  'status',
  'issue_date',
  'expiry_date',
  'contact_id',
  'currency',
  'exchange_rate',
  'discount_percent',
  'discount_label',
  'notes',
  'terms_and_conditions',
  'reference',
] as const satisfies readonly (keyof Quote)[];

export type QuoteHeaderValues = Pick<Quote, (typeof quoteHeaderColumns)[number]>;

/** On create, a null or absent value takes its default (number, dates and customer have none). */
export type NewQuoteHeader = NewDocumentHeader<QuoteHeaderValues>;

// A quote may have no customer: `contact_id` stays null.
const quoteKind: DocumentKind<keyof QuoteHeaderValues> = {
  table: 'quotes',
  lineOwner: 'quote_id',
  counter: 'quote_next_number',
  headerColumns: quoteHeaderColumns,
  createDefaults: documentCreateDefaults,
};

// Quote saves touch no invoice, but the dashboard counts the open quotes. An update leaves the
// conversion's link.
export const {
  create: createQuote,
  update: updateQuote,
  useCreate: useCreateQuote,
  useUpdate: useUpdateQuote,
} = documentWrites<QuoteHeaderValues>(quoteKind, {
  list: quotesQueryKey,
  detailKey: quoteDetailKey,
  editKey: quoteEditKey,
  nextNumberKey: nextQuoteNumberKey,
});
