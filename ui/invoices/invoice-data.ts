import { selectFirstRow, selectRows } from '@/data/database';
import { afterKeyCondition, keysetPages, type PageKey } from '@/data/keyset-pages';
import { withCondition } from '@/data/list-conditions';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPageFirst, selectPickedFirst } from '@/data/paged-select';
import type { Invoice, InvoiceStatus, LineItem } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';
import { documentListConditions } from '@/documents/data/document-list-query';
import { proposeNumber, type NumberProposal } from '@/documents/data/document-number';
import { documentQueries } from '@/documents/data/document-queries';
import { readDocumentDetail, readDocumentForEdit } from '@/documents/data/document-reads';
import type { InvoicePdfData } from '@/documents/pdf/document-template-props';
import { sqlAmountPaid, sqlInvoiceFigures, sqlOutstanding } from './invoice-amounts';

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

export type InvoiceWithContact = Invoice & DocumentContactFields;

export interface InvoiceDetailData {
  inv?: InvoiceWithContact;
  lineItems: LineItem[];
}

export interface InvoiceEditData {
  inv?: Invoice;
  items: LineItem[];
}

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

export async function getInvoiceDetail(id: string): Promise<InvoiceDetailData> {
  const { row, lines } = await readDocumentDetail<Invoice>('invoices', id);
  return { inv: row, lineItems: lines };
}

export async function getInvoiceForEdit(id: string): Promise<InvoiceEditData> {
  const { row, lines } = await readDocumentForEdit<Invoice>('invoices', id);
  return { inv: row, items: lines };
}

export async function getNextInvoiceNumber(): Promise<NextDocumentNumber> {
  const profile = await selectFirstRow<{
    invoice_prefix: string;
    invoice_next_number: number;
    payment_terms_days: number;
    default_tax_rate: number;
    default_currency: string;
  }>(
    'SELECT invoice_prefix, invoice_next_number, payment_terms_days, default_tax_rate, default_currency FROM business_profile LIMIT 1',
  );
  if (!profile) return { ...proposeNumber('INV-', 1, 15, 'ZAR'), terms: 30 };
  const {
    invoice_prefix: prefix,
    invoice_next_number: next,
    default_tax_rate: tax,
    default_currency: currency,
  } = profile;
  return { ...proposeNumber(prefix, next, tax, currency), terms: profile.payment_terms_days };
}

export interface InvoiceExportRow {
  number: string;
  display_name: string;
  issue_date: string;
  due_date: string;
  status: InvoiceStatus;
  currency: string;
  po_number: string;
  reference: string;
  doc_discount_percent: number;
  subtotal_excl_vat: number;
  vat_amount: number;
  total: number;
  amount_paid: number;
  outstanding: number;
}

const exportColumns =
  "i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, i.status, " +
  "i.currency, COALESCE(i.po_number, '') as po_number, COALESCE(i.reference, '') as reference, " +
  `i.discount_percent as doc_discount_percent, ${sqlInvoiceFigures.taxableAmount} as subtotal_excl_vat, ` +
  `${sqlInvoiceFigures.taxTotal} as vat_amount, ${sqlInvoiceFigures.total} as total, ${sqlAmountPaid} as amount_paid, ` +
  `${sqlOutstanding} as outstanding`;

// Newest issue date first; the id orders invoices of the same date, so that the order is the same
// at every read and a page can start exactly after the row before it.
const exportOrderColumns = ['i.issue_date', 'i.id'];
const exportOrder = exportOrderColumns.map((column) => `${column} DESC`).join(', ');

/** Every invoice the list would show for the filter and search, newest issue date first, no paging. */
export function exportInvoiceRows(status: InvoiceStatusFilter, search?: string): Promise<InvoiceExportRow[]> {
  const conditions = listConditions(status, search);
  return selectRows<InvoiceExportRow>(
    `SELECT ${exportColumns} ${invoiceFromClause}${conditions.sql} ORDER BY ${exportOrder}`,
    conditions.params,
  );
}

/** Rows a read of the CSV export: a few hundred kilobytes of answer, however large the book. */
export const exportPageSize = 2000;

/** The rows of `exportInvoiceRows` in the same order, read `pageSize` at a time. */
export function exportInvoicePages(
  status: InvoiceStatusFilter,
  search: string | undefined,
  pageSize = exportPageSize,
): AsyncGenerator<InvoiceExportRow[], void> {
  type KeyedRow = InvoiceExportRow & { id: string };
  const readPage = (after: PageKey | undefined, limit: number) =>
    selectPickedFirst<KeyedRow>(
      {
        table: 'invoices',
        alias: 'i',
        joins: contactJoin,
        conditionsUseJoins: Boolean(search),
        columns: `${exportColumns}, i.id`,
        orderBy: exportOrder,
        conditions: withCondition(listConditions(status, search), afterKeyCondition(exportOrderColumns, after)),
      },
      limit,
    );
  return keysetPages(readPage, (row) => [row.issue_date, row.id], pageSize);
}

export function toInvoicePdfData(inv: InvoiceWithContact): InvoicePdfData {
  return {
    number: inv.number,
    status: inv.status,
    issue_date: inv.issue_date,
    due_date: inv.due_date,
    paid_at: inv.paid_at,
    currency: inv.currency,
    discount_percent: inv.discount_percent,
    notes: inv.notes,
    terms_and_conditions: inv.terms_and_conditions,
    po_number: inv.po_number,
    reference: inv.reference,
    contact_name: inv.contact_name,
    contact_email: inv.contact_email,
    contact_phone: inv.contact_phone,
    contact_address_line1: inv.contact_address_line1,
    contact_address_line2: inv.contact_address_line2,
    contact_city: inv.contact_city,
    contact_province: inv.contact_province,
    contact_postal_code: inv.contact_postal_code,
    contact_country: inv.contact_country,
    contact_vat_number: inv.contact_vat_number,
  };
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
