import { selectRows } from '@/data/database';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPageFirst } from '@/data/paged-select';
import { selectPages } from '@/data/read-cursor';
import type { Invoice, InvoiceStatus } from '@/data/records';
import { documentListConditions } from '@/documents/data/document-list-query';
import type { NumberProposal } from '@/documents/data/document-number';
import { documentQueries } from '@/documents/data/document-queries';
import { documentReads, readNumberProposal, type DocumentEditLoad } from '@/documents/data/document-reads';
import {
  sqlAmountPaid,
  sqlGroupedInvoiceAmounts,
  sqlGroupedInvoiceFigures,
  sqlInvoiceFigures,
  sqlOutstanding,
} from './invoice-amounts';
import type { InvoiceDetailData } from './invoice-pdf-data';

export type InvoiceStatusFilter = InvoiceStatus | 'all';
export type InvoiceListParams = ListQueryParams<{ status: InvoiceStatusFilter }>;

export interface InvoiceListRow {
  id: string;
  number: string;
  display_name: string;
  issue_date: string;
  due_date: string;
  status: InvoiceStatus;
  currency: string;
  /** The amount due, as the invoice's own screen shows it. */
  total: number;
  amount_paid: number;
  outstanding: number;
}

export type InvoiceEditData = DocumentEditLoad<'invoice', Invoice>;

export interface NextDocumentNumber extends NumberProposal {
  /** The payment terms, days. */
  terms: number;
}

const contactJoin = 'LEFT JOIN contacts c ON c.id = i.contact_id';
const invoiceFromClause = `FROM invoices i ${contactJoin}`;

// The "all" list leaves out void invoices.
const listConditions = (status: InvoiceStatusFilter, search: string | undefined) =>
  documentListConditions('i', status, search, "i.status != 'void'");

export function listInvoices(params: InvoiceListParams): Promise<PagedResult<InvoiceListRow>> {
  return selectPageFirst(
    {
      table: 'invoices',
      alias: 'i',
      joins: contactJoin,
      conditionsUseJoins: Boolean(params.search),
      columns:
        "i.id, i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, i.status, i.currency, " +
        `${sqlInvoiceFigures.total} as total, ${sqlAmountPaid} as amount_paid, ${sqlOutstanding} as outstanding`,
      orderBy: 'i.issue_date DESC',
      conditions: listConditions(params.status, params.search),
    },
    params,
  );
}

const invoiceReads = documentReads<'invoices', Invoice>('invoices');

export const getInvoiceDetail: (id: string) => Promise<InvoiceDetailData> = invoiceReads.detail;

export const getInvoiceForEdit: (id: string) => Promise<InvoiceEditData> = invoiceReads.edit;

export async function getNextInvoiceNumber(): Promise<NextDocumentNumber> {
  const { proposal, paymentTermsDays } = await readNumberProposal('invoices');
  return { ...proposal, terms: paymentTermsDays };
}

export type InvoiceExportRow = Omit<InvoiceListRow, 'id'> & {
  po_number: string;
  reference: string;
  doc_discount_percent: number;
  subtotal_excl_vat: number;
  vat_amount: number;
};

const exportColumns =
  "i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, i.status, " +
  "i.currency, COALESCE(i.po_number, '') as po_number, COALESCE(i.reference, '') as reference, " +
  `i.discount_percent as doc_discount_percent, ${sqlGroupedInvoiceFigures.taxableAmount} as subtotal_excl_vat, ` +
  `${sqlGroupedInvoiceFigures.taxTotal} as vat_amount, ${sqlGroupedInvoiceFigures.total} as total, ` +
  `${sqlGroupedInvoiceAmounts.amountPaid} as amount_paid, ${sqlGroupedInvoiceAmounts.outstanding} as outstanding`;

// One pass over the lines, grouped by invoice: a sum for each invoice's lines looked up apart
// costs several times more on a large book. Newest issue date first; the id orders invoices of
// the same date, so that the order is the same at every read.
function exportStatement(status: InvoiceStatusFilter, search: string | undefined) {
  const conditions = listConditions(status, search);
  return {
    sql:
      `SELECT ${exportColumns} ${invoiceFromClause} LEFT JOIN line_items li ON li.invoice_id = i.id${conditions.sql} ` +
      'GROUP BY i.id ORDER BY i.issue_date DESC, i.id DESC',
    params: conditions.params,
  };
}

/** Every invoice the list would show for the filter and search, newest issue date first, no paging. */
export function exportInvoiceRows(status: InvoiceStatusFilter, search?: string): Promise<InvoiceExportRow[]> {
  const { sql, params } = exportStatement(status, search);
  return selectRows<InvoiceExportRow>(sql, params);
}

/** Rows a read of the CSV export: a few hundred kilobytes of answer, however large the book. */
export const exportPageSize = 2000;

/**
 * The rows of `exportInvoiceRows` in the same order, `pageSize` at a time, all of them as the
 * books stood at one moment, whatever is saved while they are read.
 */
export function exportInvoicePages(
  status: InvoiceStatusFilter,
  search: string | undefined,
  pageSize = exportPageSize,
): AsyncGenerator<InvoiceExportRow[], void> {
  const { sql, params } = exportStatement(status, search);
  return selectPages<InvoiceExportRow>(sql, params, pageSize);
}

export const invoicesQueryKey = 'invoices';

const invoiceQueries = documentQueries(
  { plural: invoicesQueryKey, singular: 'invoice' },
  { list: listInvoices, detail: getInvoiceDetail, edit: getInvoiceForEdit, nextNumber: getNextInvoiceNumber },
);

export const {
  detailKey: invoiceDetailKey,
  editKey: invoiceEditKey,
  nextNumberKey: nextInvoiceNumberKey,
  useList: useInvoices,
  useDetail: useInvoiceDetail,
  useEdit: useInvoiceForEdit,
  useNextNumber: useNextInvoiceNumber,
} = invoiceQueries;
