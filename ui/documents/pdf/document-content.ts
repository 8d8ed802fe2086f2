import type { BusinessProfile, LineItem } from '@/data/records';
import type { DocumentContactFields } from '@/documents/data/document-contact';
import {
  calculateDocumentTotals,
  lineGrossAmount,
  toDisplayLineItems,
  type DocumentTotals,
} from '@/documents/lines/line-items';
import { formatPdfDate, formatPdfMoney, formatPercentCell, formatPlainNumber } from '@/documents/lines/pdf-format';
import type { InvoiceTemplateProps, QuoteTemplateProps } from './document-template-props';

// What the invoice and quote templates show, worked out once so the PDF and the preview agree.

export interface DocumentLineCells {
  key: string;
  description: string;
  quantity: string;
  rate: string;
  tax: string;
  discount: string;
  amount: string;
}

export interface LabelledValue {
  label: string;
  value: string;
}

export interface DocumentContent {
  /** "My Business" when the profile has no name. */
  businessName: string;
  /** The footer's name: empty when the profile has none. */
  footerName: string;
  /** Website and phone, those that are set; empty when neither is. */
  businessContact: string;
  number: string;
  customerName: string;
  customerAddress: string;
  customerVat: string;
  issued: string;
  /** Due date on invoices, expiry on quotes. */
  until: LabelledValue;
  /** Invoices only, when paid. */
  paid?: string;
  /** The PO number on invoices, the reference on quotes, when set. */
  reference?: LabelledValue;
  lines: DocumentLineCells[];
  totals: DocumentTotals;
  /** "Less: Discount (10%)", the row shown while the document has a discount. */
  discountLabel: string;
  vatLabel: string;
  money(amount: number): string;
  status: string;
  notes: string;
  terms: string;
}

export interface InvoiceContent extends DocumentContent {
  /** Empty when neither the bank nor the account number is set. */
  banking: LabelledValue[];
}

export interface QuoteContent extends DocumentContent {
  /** "Accepted 02 Jun 2025", "Declined …" or empty. */
  decision: string;
}

interface DocumentFields extends DocumentContactFields {
  number: string;
  status: string;
  issue_date: string;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
}

const joinSet = (values: readonly (string | null | undefined)[], separator: string) =>
  values.filter(Boolean).join(separator);

/** "VAT (15%)" when the lines carry exactly one rate above zero, else "VAT". */
export function vatLabel(items: readonly LineItem[]): string {
  const rates = new Set(items.map((item) => item.tax_rate).filter((rate) => rate > 0));
  return rates.size === 1 ? `VAT (${formatPlainNumber([...rates][0])}%)` : 'VAT';
}

/**
 * The document discount as its row prints it: `minus` and the amount when above zero. A credit's
 * discount is below zero and prints as it is, so that the subtotal less it is the taxable amount.
 */
export function deduction(discount: number, minus: string, money: (amount: number) => string): string {
  return discount > 0 ? `${minus}${money(discount)}` : money(discount);
}

function lineCells(items: readonly LineItem[], money: (amount: number) => string): DocumentLineCells[] {
  return toDisplayLineItems(items).map((line) => ({
    key: line._key,
    description: line.item_description,
    quantity: formatPlainNumber(line.quantity),
    rate: money(line.unit_price),
    tax: formatPercentCell(line.tax_rate),
    discount: formatPercentCell(line.discount_percent),
    amount: money(lineGrossAmount(line)),
  }));
}

function sharedContent(fields: DocumentFields, items: readonly LineItem[], business: BusinessProfile) {
  const money = (amount: number) => formatPdfMoney(amount, fields.currency);
  return {
    businessName: business.name || 'My Business',
    footerName: business.name || '',
    businessContact: joinSet([business.website, business.phone], '  ·  '),
    number: fields.number,
    customerName: fields.contact_name,
    customerAddress: joinSet([fields.contact_address_line1, fields.contact_city, fields.contact_province], ', '),
    customerVat: fields.contact_vat_number,
    issued: formatPdfDate(fields.issue_date),
    lines: lineCells(items, money),
    totals: calculateDocumentTotals(toDisplayLineItems(items), fields.discount_percent),
    discountLabel: `Less: Discount (${formatPlainNumber(fields.discount_percent)}%)`,
    vatLabel: vatLabel(items),
    money,
    status: fields.status,
    notes: fields.notes,
    terms: fields.terms_and_conditions || business.terms_and_conditions,
  };
}

const optionalValue = (label: string, value: string): LabelledValue | undefined =>
  value ? { label, value } : undefined;

export function invoiceContent({ invoice, items, business }: InvoiceTemplateProps): InvoiceContent {
  const bankingSet = Boolean(business.bank_name || business.bank_account_number);
  const banking = [
    { label: 'Bank', value: business.bank_name },
    { label: 'Account No.', value: business.bank_account_number },
    { label: 'Branch Code', value: business.bank_branch_code },
    { label: 'Account Type', value: business.bank_account_type },
  ].filter((field) => bankingSet && field.value);
  return {
    ...sharedContent(invoice, items, business),
    until: { label: 'Due: ', value: formatPdfDate(invoice.due_date) },
    paid: invoice.paid_at ? formatPdfDate(invoice.paid_at) : undefined,
    reference: optionalValue('PO: ', invoice.po_number),
    banking,
  };
}

function quoteDecision(acceptedAt: string | null, declinedAt: string | null): string {
  if (acceptedAt) return `Accepted ${formatPdfDate(acceptedAt)}`;
  if (declinedAt) return `Declined ${formatPdfDate(declinedAt)}`;
  return '';
}

export function quoteContent({ quote, items, business }: QuoteTemplateProps): QuoteContent {
  return {
    ...sharedContent(quote, items, business),
    until: { label: 'Valid Until: ', value: formatPdfDate(quote.expiry_date) },
    reference: optionalValue('Ref: ', quote.reference),
    decision: quoteDecision(quote.accepted_at, quote.declined_at),
  };
}
