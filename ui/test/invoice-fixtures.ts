// Rows that invoice tests build on, written with plain SQL so they depend on no other data module.
import { executeSql } from '@/data/database';
import type { LineValues } from '@/documents/lines/line-items';
import { invoiceCreateDefaults, type InvoiceHeaderValues } from '@/invoices/invoice-writes';

export async function insertCustomer(id: string, displayName: string): Promise<void> {
  const now = new Date().toISOString();
  await executeSql(
    "INSERT INTO contacts (id, display_name, email, city, vat_number, created_at, updated_at) VALUES (?, ?, 'ap@example.co.za', 'Durban', '4123456789', ?, ?)",
    [id, displayName, now, now],
  );
}

export function invoiceHeader(fields: Partial<InvoiceHeaderValues> = {}): InvoiceHeaderValues {
  return {
    ...invoiceCreateDefaults,
    number: 'INV-0001',
    status: 'sent',
    issue_date: '2026-03-05',
    due_date: '2026-04-04',
    contact_id: 'customer-1',
    ...fields,
  };
}

export function lineValues(fields: Partial<LineValues> = {}): LineValues {
  return {
    product_id: null,
    item_description: 'Item',
    quantity: 1,
    unit_price: 100,
    unit: '',
    tax_rate: 15,
    is_tax_inclusive: 0,
    discount_percent: 0,
    ...fields,
  };
}

/** Lines A, B and C of the worked example: 430 net, 42 VAT, 472 gross before any document discount. */
export const workedLines: LineValues[] = [
  lineValues({ item_description: 'A', quantity: 2, unit_price: 100, discount_percent: 10 }),
  lineValues({ item_description: 'B', quantity: 1, unit_price: 115, is_tax_inclusive: 1 }),
  lineValues({ item_description: 'C', quantity: 3, unit_price: 50, tax_rate: 0 }),
];
