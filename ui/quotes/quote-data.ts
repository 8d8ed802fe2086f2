import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPageFirst } from '@/data/paged-select';
import type { Quote, QuoteStatus } from '@/data/records';
import { documentListConditions } from '@/documents/data/document-list-query';
import type { NumberProposal } from '@/documents/data/document-number';
import { documentQueries } from '@/documents/data/document-queries';
import { documentReads, readNumberProposal, type DocumentEditLoad } from '@/documents/data/document-reads';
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

export type QuoteEditData = DocumentEditLoad<'quote', Quote>;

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

const quoteReads = documentReads<'quotes', Quote>('quotes');

export const getQuoteDetail: (id: string) => Promise<QuoteDetailData> = quoteReads.detail;

export const getQuoteForEdit: (id: string) => Promise<QuoteEditData> = quoteReads.edit;

/** Only reads: the counter advances when a quote is created. */
export async function getNextQuoteNumber(): Promise<NextQuoteNumber> {
  return (await readNumberProposal('quotes')).proposal;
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
