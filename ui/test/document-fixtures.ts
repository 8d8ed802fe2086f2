// Props for the document templates, built in memory: a business, stored lines and the documents' own fields.
import type { BusinessProfile, LineItem } from '@/data/records';
import type { InvoicePdfData, QuotePdfData } from '@/documents/pdf/document-template-props';
import { lineValues, workedLines } from './invoice-fixtures';

export function businessProfile(fields: Partial<BusinessProfile> = {}): BusinessProfile {
  return {
    id: 'business-profile-singleton',
    name: 'Brellin Tools',
    legal_name: '',
    registration_number: '',
    tax_number: '',
    phone: '021 555 0101',
    email: '',
    website: 'brellin.co.za',
    address_line1: '',
    address_line2: '',
    city: '',
    province: '',
    postal_code: '',
    country: 'South Africa',
    logo_path: null,
    default_currency: 'ZAR',
    default_tax_rate: 15,
    payment_terms_days: 30,
    invoice_prefix: 'INV-',
    invoice_next_number: 1,
    quote_prefix: 'QUO-',
    quote_next_number: 1,
    purchase_order_prefix: 'PO-',
    purchase_order_next_number: 1,
    bank_name: 'FNB',
    bank_account_number: '62000000001',
    bank_branch_code: '250655',
    bank_account_type: 'Cheque',
    invoice_footer_notes: '',
    terms_and_conditions: '',
    created_at: '2026-01-01T00:00:00.000Z',
    updated_at: '2026-01-01T00:00:00.000Z',
    ...fields,
  };
}

let lineSerial = 0;

/** A stored invoice line; the values as the invoice fixtures give them. */
export function storedLine(fields: Partial<LineItem> = {}): LineItem {
  lineSerial += 1;
  return {
    id: `line-${lineSerial}`,
    invoice_id: 'invoice-1',
    quote_id: null,
    purchase_order_id: null,
    ...lineValues(),
    sort_order: 0,
    created_at: '2026-03-05T10:00:00.000Z',
    ...fields,
  };
}

/** Lines A, B and C of the worked example, as stored. */
export const workedStoredLines = (): LineItem[] =>
  workedLines.map((line, position) => storedLine({ ...line, sort_order: position }));

const customer = {
  contact_name: 'Parts, Tools & Co',
  contact_email: 'ap@parts.co.za',
  contact_phone: '',
  contact_address_line1: '12 Main Road',
  contact_address_line2: '',
  contact_city: 'Durban',
  contact_province: 'KwaZulu-Natal',
  contact_postal_code: '4001',
  contact_country: 'South Africa',
  contact_vat_number: '4123456789',
};

export function invoicePdfData(fields: Partial<InvoicePdfData> = {}): InvoicePdfData {
  return {
    number: 'INV-0007',
    status: 'sent',
    issue_date: '2026-03-05',
    due_date: '2026-04-04',
    paid_at: null,
    currency: 'ZAR',
    discount_percent: 0,
    notes: '',
    terms_and_conditions: '',
    po_number: '',
    reference: '',
    ...customer,
    ...fields,
  };
}

export function quotePdfData(fields: Partial<QuotePdfData> = {}): QuotePdfData {
  return {
    number: 'QUO-0003',
    status: 'sent',
    issue_date: '2026-03-05',
    expiry_date: '2026-04-04',
    accepted_at: null,
    declined_at: null,
    currency: 'ZAR',
    discount_percent: 0,
    notes: '',
    terms_and_conditions: '',
    reference: '',
    ...customer,
    ...fields,
  };
}
