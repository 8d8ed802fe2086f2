import { selectFirstRow, selectRows } from '@/data/database';
import type { Invoice, InvoiceStatus, LineItem } from '@/data/records';
import type { DocumentContactFields } from '@/documents/document-contact';
import { documentListConditions } from '@/documents/document-list-query';
import { documentQueries } from '@/documents/document-queries';
import { proposeNumber, type NumberProposal } from '@/documents/document-number';
import { readDocumentDetail, readDocumentForEdit } from '@/documents/document-reads';
import { sqlDocumentTotal, sqlLineAmount } from '@/documents/line-items';
import { pageLimitOffset, type ListQueryParams, type PagedResult } from '@/shell/paging';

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
  total: number;
  amount_paid: number;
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

const invoiceFromClause = 'FROM invoices i LEFT JOIN contacts c ON c.id = i.contact_id';
/** What has been paid on the invoice aliased `i`. */
export const sqlAmountPaid = 'COALESCE((SELECT SUM(p.amount) FROM payments p WHERE p.invoice_id = i.id), 0)';

// The "all" list leaves out void invoices.
const listConditions = (status: InvoiceStatusFilter, search: string | undefined) =>
  documentListConditions('i', status, search, "i.status != 'void'");

/**
 * The page is picked from the invoices alone (with their contacts only when a search needs the
 * names) and the sums are taken for its rows only: sorting every invoice with its sums costs several
 * times more on a large book. Page and count are independent reads, so they are asked together.
 */
export async function listInvoices(params: InvoiceListParams): Promise<PagedResult<InvoiceListRow>> {
  const { limit, offset } = pageLimitOffset(params);
  const conditions = listConditions(params.status, params.search);
  const candidates = params.search ? invoiceFromClause : 'FROM invoices i';
  const [data, count] = await Promise.all([
    selectRows<InvoiceListRow>(
      "SELECT i.id, i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, " +
        `i.status, i.currency, ${sqlDocumentTotal('invoice_id', 'i.id')} as total, ${sqlAmountPaid} as amount_paid ` +
        `FROM (SELECT i.* ${candidates}${conditions.sql} ORDER BY i.issue_date DESC LIMIT ? OFFSET ?) i ` +
        'LEFT JOIN contacts c ON c.id = i.contact_id ORDER BY i.issue_date DESC',
      [...conditions.params, limit, offset],
    ),
    selectFirstRow<{ total: number }>(`SELECT COUNT(*) as total ${candidates}${conditions.sql}`, conditions.params),
  ]);
  return { data, total: count?.total ?? 0 };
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
  const { invoice_prefix: prefix, invoice_next_number: next, default_tax_rate: tax, default_currency: currency } = profile;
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

const discountedPrice = 'li.quantity * li.unit_price * (1 - li.discount_percent/100.0)';
const lineNet = `CASE li.is_tax_inclusive WHEN 1 THEN ${discountedPrice} / (1 + li.tax_rate/100.0) ELSE ${discountedPrice} END`;
const lineVat = `CASE li.is_tax_inclusive WHEN 1 THEN ${discountedPrice} * li.tax_rate / (100.0 + li.tax_rate) ELSE ${discountedPrice} * li.tax_rate / 100.0 END`;

// Sums over the invoice's lines, scaled as a whole by the document discount.
function discountedSum(lineAmount: string): string {
  return `COALESCE((SELECT SUM(${lineAmount}) FROM line_items li WHERE li.invoice_id = i.id), 0) * (1 - i.discount_percent/100.0)`;
}

/** Every invoice the list would show for the filter and search, newest issue date first, no paging. */
export function exportInvoiceRows(status: InvoiceStatusFilter, search?: string): Promise<InvoiceExportRow[]> {
  const conditions = listConditions(status, search);
  const total = discountedSum(sqlLineAmount);
  return selectRows<InvoiceExportRow>(
    "SELECT i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, i.status, " +
      "i.currency, COALESCE(i.po_number, '') as po_number, COALESCE(i.reference, '') as reference, " +
      `i.discount_percent as doc_discount_percent, ${discountedSum(lineNet)} as subtotal_excl_vat, ` +
      `${discountedSum(lineVat)} as vat_amount, ${total} as total, ${sqlAmountPaid} as amount_paid, ` +
      `${total} - ${sqlAmountPaid} as outstanding ${invoiceFromClause}${conditions.sql} ORDER BY i.issue_date DESC`,
    conditions.params,
  );
}

/** What the invoice document and its preview need of an invoice. */
export interface InvoicePdfData extends DocumentContactFields {
  number: string;
  status: InvoiceStatus;
  issue_date: string;
  due_date: string;
  paid_at: string | null;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
  po_number: string;
  reference: string;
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
