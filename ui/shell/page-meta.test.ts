import { describe, expect, test } from 'vitest';
import { pageMetaForPath } from './page-meta';

describe('pageMetaForPath', () => {
  test.each([
    ['/', 'Dashboard'],
    ['/invoices', 'Invoices'],
    ['/invoices/3f2b', 'Invoices'],
    ['/invoices/new', 'New — Invoices'],
    ['/invoices/3f2b/edit', 'Edit — Invoices'],
    ['/quotes/new', 'New — Quotes'],
    ['/customers/abc', 'Customers'],
    ['/suppliers', 'Suppliers'],
    ['/suppliers/new', 'New — Suppliers'],
    ['/products/new', 'New — Products & Services'],
    ['/purchase-orders/po-1', 'Purchase Orders'],
    ['/expenses', 'Expenses'],
    ['/categories', 'Categories'],
    ['/settings/app', 'App Settings'],
    ['/settings/business-profile', 'Business Profile'],
    // Forms the route table accepts but no link produces fall through to the default section.
    ['/categories/', 'Brellin'],
    ['/settings/app/', 'Brellin'],
    ['/constructor', 'Brellin'],
    ['/toString/new', 'New — Brellin'],
  ])('%s → %s', (path, title) => {
    expect(pageMetaForPath(path)).toEqual({ title });
  });
});
