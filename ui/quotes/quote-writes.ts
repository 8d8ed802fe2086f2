import { useInvalidatingMutation } from '@/data/invalidate';
import { dashboardStatsKey } from '@/data/query-keys';
import type { Quote } from '@/data/records';
import {
  createDocument,
  documentCreateDefaults,
  updateDocument,
  type CreateDocumentInput,
  type DocumentKind,
  type NewDocumentHeader,
  type UpdateDocumentInput,
} from '@/documents/data/document-writes';
import type { LineValues } from '@/documents/lines/line-items';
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

/** Leaves no half-written quote and no used-up number when a step fails. */
export function createQuote(
  header: NewQuoteHeader,
  lines: readonly LineValues[],
  incrementNumber: boolean,
): Promise<string> {
  return createDocument(quoteKind, header, lines, incrementNumber);
}

/** Leaves the previous quote, header and lines, when any step fails; the conversion's link stays. */
export function updateQuote(id: string, header: QuoteHeaderValues, lines: readonly LineValues[]): Promise<void> {
  return updateDocument(quoteKind, id, header, lines);
}

// Quote saves touch no invoice, but the dashboard counts the open quotes.
export function useCreateQuote() {
  return useInvalidatingMutation(
    ({ header, lines, incrementNumber }: CreateDocumentInput<QuoteHeaderValues>) =>
      createQuote(header, lines, incrementNumber),
    (id) => [[quotesQueryKey], quoteDetailKey(id), nextQuoteNumberKey, dashboardStatsKey],
  );
}

export function useUpdateQuote() {
  return useInvalidatingMutation(
    ({ id, header, lines }: UpdateDocumentInput<QuoteHeaderValues>) => updateQuote(id, header, lines),
    (_, { id }) => [[quotesQueryKey], quoteDetailKey(id), quoteEditKey(id), nextQuoteNumberKey, dashboardStatsKey],
  );
}
