// One type per table: the fields are the columns in table order, as "SELECT *" returns them.
// Flags are the integers 0 and 1; only the columns marked `| null` may hold NULL.

export type ContactRole = 'client' | 'supplier' | 'both';
export type CategoryType = 'expense' | 'income' | 'both';
export type ProductType = 'product' | 'service' | 'bundle';
export type InvoiceStatus = 'draft' | 'sent' | 'partiallyPaid' | 'paid' | 'overdue' | 'void';
export type QuoteStatus = 'draft' | 'sent' | 'accepted' | 'declined' | 'expired' | 'invoiced';
export type PurchaseOrderStatus =
  'draft' | 'sent' | 'acknowledged' | 'partiallyReceived' | 'received' | 'billed' | 'void';
export type ExpenseStatus = 'pending' | 'approved' | 'reconciled';
export type PaymentMethod = 'cash' | 'eft' | 'card' | 'cheque' | 'paypal' | 'snapscan' | 'zapper' | 'other';
export type RecurringFrequency = 'weekly' | 'fortnightly' | 'monthly' | 'quarterly' | 'annually';
export type ColorScheme = 'system' | 'light' | 'dark';
export type PdfPageSize = 'A4' | 'LETTER';

export interface Contact {
  id: string;
  display_name: string;
  company_name: string;
  first_name: string;
  last_name: string;
  role: ContactRole;
  email: string;
  phone: string;
  mobile: string;
  website: string;
  vat_number: string;
  reference_code: string;
  address_line1: string;
  address_line2: string;
  address_line3: string;
  address_line4: string;
  address_line5: string;
  address_line6: string;
  city: string;
  province: string;
  postal_code: string;
  country: string;
  shipping_address_line1: string;
  shipping_address_line2: string;
  shipping_address_line3: string;
  shipping_address_line4: string;
  shipping_address_line5: string;
  shipping_address_line6: string;
  shipping_city: string;
  shipping_province: string;
  shipping_postal_code: string;
  shipping_country: string;
  shipping_same_as_billing: number;
  currency: string;
  payment_terms_days: number;
  notes: string;
  tags: string;
  is_archived: number;
  created_at: string;
  updated_at: string;
}

export interface Category {
  id: string;
  name: string;
  icon: string;
  color_hex: string;
  type: CategoryType;
  sort_order: number;
  is_system: number;
  is_archived: number;
  created_at: string;
}

export interface Product {
  id: string;
  name: string;
  product_description: string;
  sku: string;
  type: ProductType;
  unit_price: number;
  unit: string;
  cost: number;
  tax_rate: number;
  is_tax_inclusive: number;
  stock_tracked: number;
  stock_on_hand: number;
  stock_reorder_point: number;
  category_id: string | null;
  is_archived: number;
  created_at: string;
  updated_at: string;
}

export interface Invoice {
  id: string;
  number: string;
  status: InvoiceStatus;
  issue_date: string;
  due_date: string;
  sent_at: string | null;
  viewed_at: string | null;
  paid_at: string | null;
  contact_id: string;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  discount_label: string;
  notes: string;
  terms_and_conditions: string;
  po_number: string;
  reference: string;
  is_recurring: number;
  recurring_frequency: RecurringFrequency | null;
  converted_from_quote_id: string | null;
  created_at: string;
  updated_at: string;
}

export interface Quote {
  id: string;
  number: string;
  status: QuoteStatus;
  issue_date: string;
  expiry_date: string;
  sent_at: string | null;
  accepted_at: string | null;
  declined_at: string | null;
  contact_id: string | null;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  discount_label: string;
  notes: string;
  terms_and_conditions: string;
  reference: string;
  converted_to_invoice_id: string | null;
  converted_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface PurchaseOrder {
  id: string;
  number: string;
  status: PurchaseOrderStatus;
  issue_date: string;
  expected_delivery_date: string | null;
  sent_at: string | null;
  acknowledged_at: string | null;
  received_at: string | null;
  vendor_id: string | null;
  currency: string;
  exchange_rate: number;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
  vendor_reference: string;
  reference: string;
  delivery_address_line1: string;
  delivery_address_line2: string;
  delivery_address_line3: string;
  delivery_address_line4: string;
  delivery_address_line5: string;
  delivery_address_line6: string;
  converted_to_expense_id: string | null;
  billed_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface LineItem {
  id: string;
  invoice_id: string | null;
  quote_id: string | null;
  purchase_order_id: string | null;
  product_id: string | null;
  item_description: string;
  quantity: number;
  unit_price: number;
  unit: string;
  tax_rate: number;
  is_tax_inclusive: number;
  discount_percent: number;
  sort_order: number;
  created_at: string;
}

export interface Payment {
  id: string;
  invoice_id: string;
  amount: number;
  date: string;
  method: PaymentMethod;
  reference: string;
  notes: string;
  created_at: string;
}

export interface Expense {
  id: string;
  date: string;
  amount: number;
  tax_amount: number;
  tax_rate: number;
  is_tax_inclusive: number;
  category_id: string | null;
  vendor_id: string | null;
  reference: string;
  notes: string;
  payment_method: PaymentMethod;
  status: ExpenseStatus;
  is_recurring: number;
  recurring_frequency: RecurringFrequency | null;
  linked_purchase_order_id: string | null;
  receipt_path: string | null;
  created_at: string;
  updated_at: string;
}

export interface BusinessProfile {
  id: string;
  name: string;
  legal_name: string;
  registration_number: string;
  tax_number: string;
  phone: string;
  email: string;
  website: string;
  address_line1: string;
  address_line2: string;
  city: string;
  province: string;
  postal_code: string;
  country: string;
  logo_path: string | null;
  default_currency: string;
  default_tax_rate: number;
  payment_terms_days: number;
  invoice_prefix: string;
  invoice_next_number: number;
  quote_prefix: string;
  quote_next_number: number;
  purchase_order_prefix: string;
  purchase_order_next_number: number;
  bank_name: string;
  bank_account_number: string;
  bank_branch_code: string;
  bank_account_type: string;
  invoice_footer_notes: string;
  terms_and_conditions: string;
  created_at: string;
  updated_at: string;
}

export interface AppSettings {
  id: string;
  total_records_created: number;
  has_completed_onboarding: number;
  color_scheme: ColorScheme;
  accent_color_hex: string;
  date_format: string;
  first_day_of_week: number;
  notify_on_overdue_invoices: number;
  overdue_days_threshold: number;
  notify_on_quote_expiry: number;
  quote_expiry_warning_days: number;
  last_backup_at: string | null;
  pdf_page_size: string;
  show_advanced_features: number;
  thousand_separator: string;
  decimal_separator: string;
  created_at: string;
  updated_at: string;
}
