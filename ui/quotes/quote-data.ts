import { selectFirstRow } from '@/data/database';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPageFirst } from '@/data/paged-select';
import type { LineItem, Quote, QuoteStatus } from '@/data/records';
import { documentListConditions } from '@/documents/data/document-list-query';
import { proposeNumber, type NumberProposal } from '@/documents/data/document-number';
import { documentQueries } from '@/documents/data/document-queries';
import { readDocumentDetail, readDocumentForEdit } from '@/documents/data/document-reads';
import { sqlDocumentFigures } from '@/documents/lines/line-items';
import type { QuoteDetailData } from './quote-pdf-data';

export type QuoteStatusFilter = QuoteStatus | 'all';
export type QuoteListParams = ListQueryParams<{ status: QuoteStatusFilter }>;

export interface QuoteListRow {
  id: string;
  number: string;
  /** The customer's display name, "—" for a quote without one. */
  display_name: string;
  issue_date: string;
  expiry_date: string;
  status: QuoteStatus;
  currency: string;
  /** The quote's total, as its own screen shows it. */
  total: number;
}

export interface QuoteEditData {
  quote?: Quote;
  items: LineItem[];
}

/** A new quote's proposed number and the business's tax rate and currency. */
export type NextQuoteNumber = NumberProposal;

const quoteTotal = sqlDocumentFigures('quote_id', 'q').total;

/** "all" lists every quote, the invoiced ones included. */
export function listQuotes(params: QuoteListParams): Promise<PagedResult<QuoteListRow>> {
  return selectPageFirst(
    {
      table: 'quotes',
      alias: 'q',
      joins: 'LEFT JOIN contacts c ON c.id = q.contact_id',
      conditionsUseJoins: Boolean(params.search),
      columns:
        "q.id, q.number, COALESCE(c.display_name, '—') as display_name, q.issue_date, q.expiry_date, q.status, " +
        `q.currency, ${quoteTotal} as total`,
      orderBy: 'q.issue_date DESC',
      conditions: documentListConditions('q', params.status, params.search),
    },
    params,
  );
}

export async function getQuoteDetail(id: string): Promise<QuoteDetailData> {
  const { row, lines } = await readDocumentDetail<Quote>('quotes', id);
  return { quote: row, lineItems: lines };
}

export async function getQuoteForEdit(id: string): Promise<QuoteEditData> {
  const { row, lines } = await readDocumentForEdit<Quote>('quotes', id);
  return { quote: row, items: lines };
}

/** Only reads: the counter advances when a quote is created. */
export async function getNextQuoteNumber(): Promise<NextQuoteNumber> {
  const profile = await selectFirstRow<{
    quote_prefix: string;
    quote_next_number: number;
    default_tax_rate: number;
    default_currency: string;
  }>('SELECT quote_prefix, quote_next_number, default_tax_rate, default_currency FROM business_profile LIMIT 1');
  if (!profile) return proposeNumber('Q-', 1, 15, 'ZAR');
  return proposeNumber(
    profile.quote_prefix,
    profile.quote_next_number,
    profile.default_tax_rate,
    profile.default_currency,
  );
}

export const quotesQueryKey = 'quotes';

export const {
  detailKey: quoteDetailKey,
  editKey: quoteEditKey,
  nextNumberKey: nextQuoteNumberKey,
  useList: useQuotes,
  useDetail: useQuoteDetail,
  useEdit: useQuoteForEdit,
  useNextNumber: useNextQuoteNumber,
} = documentQueries(
  { plural: quotesQueryKey, singular: 'quote' },
  { list: listQuotes, detail: getQuoteDetail, edit: getQuoteForEdit, nextNumber: getNextQuoteNumber },
);
