
PRAGMA journal_mode=WAL;

PRAGMA foreign_keys=ON;

CREATE TABLE IF NOT EXISTS contacts (
    id TEXT PRIMARY KEY NOT NULL,
    display_name TEXT NOT NULL DEFAULT '',
    company_name TEXT NOT NULL DEFAULT '',
    first_name TEXT NOT NULL DEFAULT '',
    last_name TEXT NOT NULL DEFAULT '',
    role TEXT NOT NULL DEFAULT 'client' CHECK (role IN ('client', 'supplier', 'both')),
    email TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    mobile TEXT NOT NULL DEFAULT '',
    website TEXT NOT NULL DEFAULT '',
    vat_number TEXT NOT NULL DEFAULT '',
    reference_code TEXT NOT NULL DEFAULT '',
    address_line1 TEXT NOT NULL DEFAULT '',
    address_line2 TEXT NOT NULL DEFAULT '',
    address_line3 TEXT NOT NULL DEFAULT '',
    address_line4 TEXT NOT NULL DEFAULT '',
    address_line5 TEXT NOT NULL DEFAULT '',
    address_line6 TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    province TEXT NOT NULL DEFAULT '',
    postal_code TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT 'South Africa',
    shipping_address_line1 TEXT NOT NULL DEFAULT '',
    shipping_address_line2 TEXT NOT NULL DEFAULT '',
    shipping_address_line3 TEXT NOT NULL DEFAULT '',
    shipping_address_line4 TEXT NOT NULL DEFAULT '',
    shipping_address_line5 TEXT NOT NULL DEFAULT '',
    shipping_address_line6 TEXT NOT NULL DEFAULT '',
    shipping_city TEXT NOT NULL DEFAULT '',
    shipping_province TEXT NOT NULL DEFAULT '',
    shipping_postal_code TEXT NOT NULL DEFAULT '',
    shipping_country TEXT NOT NULL DEFAULT '',
    shipping_same_as_billing INTEGER NOT NULL DEFAULT 1,
    currency TEXT NOT NULL DEFAULT 'ZAR',
    payment_terms_days INTEGER NOT NULL DEFAULT 30,
    notes TEXT NOT NULL DEFAULT '',
    tags TEXT NOT NULL DEFAULT '',
    is_archived INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS categories (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    icon TEXT NOT NULL DEFAULT 'tag',
    color_hex TEXT NOT NULL DEFAULT '#8E8E93',
    type TEXT NOT NULL DEFAULT 'expense' CHECK (type IN ('expense', 'income', 'both')),
    sort_order INTEGER NOT NULL DEFAULT 0,
    is_system INTEGER NOT NULL DEFAULT 0,
    is_archived INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS products (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    product_description TEXT NOT NULL DEFAULT '',
    sku TEXT NOT NULL DEFAULT '',
    type TEXT NOT NULL DEFAULT 'product' CHECK (type IN ('product', 'service', 'bundle')),
    unit_price REAL NOT NULL DEFAULT 0.0,
    unit TEXT NOT NULL DEFAULT '',
    cost REAL NOT NULL DEFAULT 0.0,
    tax_rate REAL NOT NULL DEFAULT 15.0,
    is_tax_inclusive INTEGER NOT NULL DEFAULT 0,
    stock_tracked INTEGER NOT NULL DEFAULT 0,
    stock_on_hand REAL NOT NULL DEFAULT 0.0,
    stock_reorder_point REAL NOT NULL DEFAULT 0.0,
    category_id TEXT REFERENCES categories(id) ON DELETE SET NULL,
    is_archived INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS invoices (
    id TEXT PRIMARY KEY NOT NULL,
    number TEXT NOT NULL UNIQUE,
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'sent', 'partiallyPaid', 'paid', 'overdue', 'void')),
    issue_date TEXT NOT NULL,
    due_date TEXT NOT NULL,
    sent_at TEXT,
    viewed_at TEXT,
    paid_at TEXT,
    contact_id TEXT NOT NULL REFERENCES contacts(id) ON DELETE RESTRICT,
    currency TEXT NOT NULL DEFAULT 'ZAR',
    exchange_rate REAL NOT NULL DEFAULT 1.0,
    discount_percent REAL NOT NULL DEFAULT 0.0,
    discount_label TEXT NOT NULL DEFAULT 'Discount',
    notes TEXT NOT NULL DEFAULT '',
    terms_and_conditions TEXT NOT NULL DEFAULT '',
    po_number TEXT NOT NULL DEFAULT '',
    reference TEXT NOT NULL DEFAULT '',
    is_recurring INTEGER NOT NULL DEFAULT 0,
    recurring_frequency TEXT CHECK (recurring_frequency IN ('weekly', 'fortnightly', 'monthly', 'quarterly', 'annually')),
    converted_from_quote_id TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS quotes (
    id TEXT PRIMARY KEY NOT NULL,
    number TEXT NOT NULL UNIQUE,
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'sent', 'accepted', 'declined', 'expired', 'invoiced')),
    issue_date TEXT NOT NULL,
    expiry_date TEXT NOT NULL,
    sent_at TEXT,
    accepted_at TEXT,
    declined_at TEXT,
    contact_id TEXT REFERENCES contacts(id) ON DELETE SET NULL,
    currency TEXT NOT NULL DEFAULT 'ZAR',
    exchange_rate REAL NOT NULL DEFAULT 1.0,
    discount_percent REAL NOT NULL DEFAULT 0.0,
    discount_label TEXT NOT NULL DEFAULT 'Discount',
    notes TEXT NOT NULL DEFAULT '',
    terms_and_conditions TEXT NOT NULL DEFAULT '',
    reference TEXT NOT NULL DEFAULT '',
    converted_to_invoice_id TEXT,
    converted_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS purchase_orders (
    id TEXT PRIMARY KEY NOT NULL,
    number TEXT NOT NULL UNIQUE,
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'sent', 'acknowledged', 'partiallyReceived', 'received', 'billed', 'void')),
    issue_date TEXT NOT NULL,
    expected_delivery_date TEXT,
    sent_at TEXT,
    acknowledged_at TEXT,
    received_at TEXT,
    vendor_id TEXT REFERENCES contacts(id) ON DELETE SET NULL,
    currency TEXT NOT NULL DEFAULT 'ZAR',
    exchange_rate REAL NOT NULL DEFAULT 1.0,
    discount_percent REAL NOT NULL DEFAULT 0.0,
    notes TEXT NOT NULL DEFAULT '',
    terms_and_conditions TEXT NOT NULL DEFAULT '',
    vendor_reference TEXT NOT NULL DEFAULT '',
    reference TEXT NOT NULL DEFAULT '',
    delivery_address_line1 TEXT NOT NULL DEFAULT '',
    delivery_address_line2 TEXT NOT NULL DEFAULT '',
    delivery_address_line3 TEXT NOT NULL DEFAULT '',
    delivery_address_line4 TEXT NOT NULL DEFAULT '',
    delivery_address_line5 TEXT NOT NULL DEFAULT '',
    delivery_address_line6 TEXT NOT NULL DEFAULT '',
    converted_to_expense_id TEXT,
    billed_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS line_items (
    id TEXT PRIMARY KEY NOT NULL,
    invoice_id TEXT REFERENCES invoices(id) ON DELETE CASCADE,
    quote_id TEXT REFERENCES quotes(id) ON DELETE CASCADE,
    purchase_order_id TEXT REFERENCES purchase_orders(id) ON DELETE CASCADE,
    product_id TEXT REFERENCES products(id) ON DELETE SET NULL,
    item_description TEXT NOT NULL DEFAULT '',
    quantity REAL NOT NULL DEFAULT 1.0,
    unit_price REAL NOT NULL DEFAULT 0.0,
    unit TEXT NOT NULL DEFAULT '',
    tax_rate REAL NOT NULL DEFAULT 15.0,
    is_tax_inclusive INTEGER NOT NULL DEFAULT 0,
    discount_percent REAL NOT NULL DEFAULT 0.0,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    CHECK (
        (invoice_id IS NOT NULL AND quote_id IS NULL AND purchase_order_id IS NULL) OR
        (invoice_id IS NULL AND quote_id IS NOT NULL AND purchase_order_id IS NULL) OR
        (invoice_id IS NULL AND quote_id IS NULL AND purchase_order_id IS NOT NULL)
    )
);

CREATE TABLE IF NOT EXISTS payments (
    id TEXT PRIMARY KEY NOT NULL,
    invoice_id TEXT NOT NULL REFERENCES invoices(id) ON DELETE CASCADE,
    amount REAL NOT NULL DEFAULT 0.0,
    date TEXT NOT NULL,
    method TEXT NOT NULL DEFAULT 'eft' CHECK (method IN ('cash', 'eft', 'card', 'cheque', 'paypal', 'snapscan', 'zapper', 'other')),
    reference TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS expenses (
    id TEXT PRIMARY KEY NOT NULL,
    date TEXT NOT NULL,
    amount REAL NOT NULL DEFAULT 0.0,
    tax_amount REAL NOT NULL DEFAULT 0.0,
    tax_rate REAL NOT NULL DEFAULT 15.0,
    is_tax_inclusive INTEGER NOT NULL DEFAULT 1,
    category_id TEXT REFERENCES categories(id) ON DELETE SET NULL,
    vendor_id TEXT REFERENCES contacts(id) ON DELETE SET NULL,
    reference TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    payment_method TEXT NOT NULL DEFAULT 'eft' CHECK (payment_method IN ('cash', 'eft', 'card', 'cheque', 'paypal', 'snapscan', 'zapper', 'other')),
    status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'approved', 'reconciled')),
    is_recurring INTEGER NOT NULL DEFAULT 0,
    recurring_frequency TEXT CHECK (recurring_frequency IN ('weekly', 'fortnightly', 'monthly', 'quarterly', 'annually')),
    linked_purchase_order_id TEXT,
    receipt_path TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS business_profile (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    legal_name TEXT NOT NULL DEFAULT '',
    registration_number TEXT NOT NULL DEFAULT '',
    tax_number TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    website TEXT NOT NULL DEFAULT '',
    address_line1 TEXT NOT NULL DEFAULT '',
    address_line2 TEXT NOT NULL DEFAULT '',
    city TEXT NOT NULL DEFAULT '',
    province TEXT NOT NULL DEFAULT '',
    postal_code TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT 'South Africa',
    logo_path TEXT,
    default_currency TEXT NOT NULL DEFAULT 'ZAR',
    default_tax_rate REAL NOT NULL DEFAULT 15.0,
    payment_terms_days INTEGER NOT NULL DEFAULT 30,
    invoice_prefix TEXT NOT NULL DEFAULT 'INV-',
    invoice_next_number INTEGER NOT NULL DEFAULT 1,
    quote_prefix TEXT NOT NULL DEFAULT 'QUO-',
    quote_next_number INTEGER NOT NULL DEFAULT 1,
    purchase_order_prefix TEXT NOT NULL DEFAULT 'PO-',
    purchase_order_next_number INTEGER NOT NULL DEFAULT 1,
    bank_name TEXT NOT NULL DEFAULT '',
    bank_account_number TEXT NOT NULL DEFAULT '',
    bank_branch_code TEXT NOT NULL DEFAULT '',
    bank_account_type TEXT NOT NULL DEFAULT '',
    invoice_footer_notes TEXT NOT NULL DEFAULT '',
    terms_and_conditions TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS app_settings (
    id TEXT PRIMARY KEY NOT NULL,
    total_records_created INTEGER NOT NULL DEFAULT 0,
    has_completed_onboarding INTEGER NOT NULL DEFAULT 0,
    color_scheme TEXT NOT NULL DEFAULT 'system' CHECK (color_scheme IN ('system', 'light', 'dark')),
    accent_color_hex TEXT NOT NULL DEFAULT '#007AFF',
    date_format TEXT NOT NULL DEFAULT 'dd/MM/yyyy',
    first_day_of_week INTEGER NOT NULL DEFAULT 1,
    notify_on_overdue_invoices INTEGER NOT NULL DEFAULT 1,
    overdue_days_threshold INTEGER NOT NULL DEFAULT 7,
    notify_on_quote_expiry INTEGER NOT NULL DEFAULT 1,
    quote_expiry_warning_days INTEGER NOT NULL DEFAULT 3,
    last_backup_at TEXT,
    pdf_page_size TEXT NOT NULL DEFAULT 'A4',
    show_advanced_features INTEGER NOT NULL DEFAULT 0,
    thousand_separator TEXT NOT NULL DEFAULT ',',
    decimal_separator TEXT NOT NULL DEFAULT '.',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

-- Indexes for common lookups
CREATE INDEX IF NOT EXISTS idx_invoices_contact_id ON invoices(contact_id);

CREATE INDEX IF NOT EXISTS idx_invoices_status ON invoices(status);

CREATE INDEX IF NOT EXISTS idx_quotes_contact ON quotes(contact_id);

CREATE INDEX IF NOT EXISTS idx_quotes_status ON quotes(status);

CREATE INDEX IF NOT EXISTS idx_purchase_orders_vendor ON purchase_orders(vendor_id);

CREATE INDEX IF NOT EXISTS idx_line_items_invoice ON line_items(invoice_id);

CREATE INDEX IF NOT EXISTS idx_line_items_quote ON line_items(quote_id);

CREATE INDEX IF NOT EXISTS idx_line_items_po ON line_items(purchase_order_id);

CREATE INDEX IF NOT EXISTS idx_payments_invoice ON payments(invoice_id);

CREATE INDEX IF NOT EXISTS idx_expenses_category ON expenses(category_id);

CREATE INDEX IF NOT EXISTS idx_expenses_vendor ON expenses(vendor_id);

CREATE INDEX IF NOT EXISTS idx_contacts_role ON contacts(role);

CREATE INDEX IF NOT EXISTS idx_products_category ON products(category_id);

-- Seed default categories (expense)
INSERT OR IGNORE INTO categories (id, name, icon, color_hex, type, sort_order, is_system, created_at) VALUES
    ('cat-exp-01', 'Rent & Office', 'building-2', '#5856D6', 'expense', 1, 1, datetime('now')),
    ('cat-exp-02', 'Salaries & Wages', 'users', '#FF2D55', 'expense', 2, 1, datetime('now')),
    ('cat-exp-03', 'Fuel & Transport', 'car', '#FF9500', 'expense', 3, 1, datetime('now')),
    ('cat-exp-04', 'Telephone & Internet', 'phone', '#34C759', 'expense', 4, 1, datetime('now')),
    ('cat-exp-05', 'Accounting & Legal', 'scale', '#007AFF', 'expense', 5, 1, datetime('now')),
    ('cat-exp-06', 'Marketing & Advertising', 'megaphone', '#AF52DE', 'expense', 6, 1, datetime('now')),
    ('cat-exp-07', 'Bank Charges', 'landmark', '#5AC8FA', 'expense', 7, 1, datetime('now')),
    ('cat-exp-08', 'Insurance', 'shield', '#FF3B30', 'expense', 8, 1, datetime('now')),
    ('cat-exp-09', 'Equipment & Technology', 'laptop', '#30B0C7', 'expense', 9, 1, datetime('now')),
    ('cat-exp-10', 'Repairs & Maintenance', 'wrench', '#FFCC00', 'expense', 10, 1, datetime('now')),
    ('cat-exp-11', 'Meals & Entertainment', 'utensils', '#FF6B35', 'expense', 11, 1, datetime('now')),
    ('cat-exp-12', 'Training & Education', 'graduation-cap', '#6C63FF', 'expense', 12, 1, datetime('now')),
    ('cat-exp-13', 'Subscriptions', 'repeat', '#1DB954', 'expense', 13, 1, datetime('now')),
    ('cat-exp-14', 'Other Expenses', 'tag', '#8E8E93', 'expense', 14, 1, datetime('now')),
    ('cat-inc-01', 'Sales Revenue', 'trending-up', '#34C759', 'income', 1, 1, datetime('now')),
    ('cat-inc-02', 'Services Revenue', 'briefcase', '#007AFF', 'income', 2, 1, datetime('now')),
    ('cat-inc-03', 'Interest Income', 'percent', '#5856D6', 'income', 3, 1, datetime('now')),
    ('cat-inc-04', 'Rental Income', 'home', '#FF9500', 'income', 4, 1, datetime('now')),
    ('cat-inc-05', 'Other Income', 'plus-circle', '#8E8E93', 'income', 5, 1, datetime('now'));

-- Seed singleton business_profile
INSERT OR IGNORE INTO business_profile (id, created_at, updated_at) VALUES ('business-profile-singleton', datetime('now'), datetime('now'));

-- Seed singleton app_settings
INSERT OR IGNORE INTO app_settings (id, created_at, updated_at) VALUES ('app-settings-singleton', datetime('now'), datetime('now'));
