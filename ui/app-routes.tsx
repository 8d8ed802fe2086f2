import type { RouteObject } from 'react-router';
import { InvoicePreviewPage } from '@/invoices/invoice-preview-page';
import { QuotePreviewPage } from '@/quotes/quote-preview-page';
import { InvoiceDetailPage } from '@/invoices/invoice-detail-page';
import { InvoiceForm } from '@/invoices/invoice-form';
import { InvoiceListPage } from '@/invoices/invoice-list-page';
import { ContactDetailPage } from '@/contacts/contact-detail-page';
import { ContactForm } from '@/contacts/contact-form';
import { ContactListPage } from '@/contacts/contact-list-page';
import { CategoryListPage } from '@/products/category-list-page';
import { ProductDetailPage } from '@/products/product-detail-page';
import { ProductForm } from '@/products/product-form';
import { ProductListPage } from '@/products/product-list-page';
import { DashboardPage } from '@/dashboard/dashboard-page';
import { ExpenseListPage } from '@/purchasing/expense-list-page';
import { PurchaseOrderListPage } from '@/purchasing/purchase-order-list-page';
import { ExpenseDetailPage, PurchaseOrderDetailPage } from '@/purchasing/purchasing-detail-pages';
import { AppSettingsPage } from '@/settings/app-settings-page';
import { BusinessProfilePage } from '@/settings/business-profile-page';
import { QuoteDetailPage } from '@/quotes/quote-detail-page';
import { QuoteForm } from '@/quotes/quote-form';
import { QuoteListPage } from '@/quotes/quote-list-page';
import { AppLayout } from '@/shell/app-layout';

const layoutChildren: RouteObject[] = [
  { index: true, element: <DashboardPage /> },
  { path: 'customers', element: <ContactListPage role="client" /> },
  { path: 'customers/new', element: <ContactForm defaultRole="client" /> },
  { path: 'customers/:id', element: <ContactDetailPage /> },
  { path: 'customers/:id/edit', element: <ContactForm /> },
  { path: 'suppliers', element: <ContactListPage role="supplier" /> },
  { path: 'suppliers/new', element: <ContactForm defaultRole="supplier" /> },
  { path: 'suppliers/:id', element: <ContactDetailPage /> },
  { path: 'suppliers/:id/edit', element: <ContactForm /> },
  { path: 'invoices', element: <InvoiceListPage /> },
  { path: 'invoices/new', element: <InvoiceForm /> },
  { path: 'invoices/:id', element: <InvoiceDetailPage /> },
  { path: 'invoices/:id/edit', element: <InvoiceForm /> },
  { path: 'quotes', element: <QuoteListPage /> },
  { path: 'quotes/new', element: <QuoteForm /> },
  { path: 'quotes/:id', element: <QuoteDetailPage /> },
  { path: 'quotes/:id/edit', element: <QuoteForm /> },
  { path: 'purchase-orders', element: <PurchaseOrderListPage /> },
  { path: 'purchase-orders/:id', element: <PurchaseOrderDetailPage /> },
  { path: 'expenses', element: <ExpenseListPage /> },
  { path: 'expenses/:id', element: <ExpenseDetailPage /> },
  { path: 'products', element: <ProductListPage /> },
  { path: 'products/new', element: <ProductForm /> },
  { path: 'products/:id', element: <ProductDetailPage /> },
  { path: 'products/:id/edit', element: <ProductForm /> },
  { path: 'categories', element: <CategoryListPage /> },
  { path: 'settings/business-profile', element: <BusinessProfilePage /> },
  { path: 'settings/app', element: <AppSettingsPage /> },
];

// Paths match with regard to case: "/Invoices/New" is a location without a route like any other.
function matchingCase(routes: RouteObject[]): RouteObject[] {
  return routes.map((route) =>
    route.index
      ? { ...route, caseSensitive: true }
      : { ...route, caseSensitive: true, children: route.children && matchingCase(route.children) },
  );
}

/**
 * The complete route table. There is no catch-all and no error element of our own: a location without
 * a route, or an error thrown while drawing, shows the router's built-in error page over the whole window.
 */
export const appRoutes: RouteObject[] = matchingCase([
  { path: '/', element: <AppLayout />, children: layoutChildren },
  { path: '/invoices/:id/preview', element: <InvoicePreviewPage /> },
  { path: '/quotes/:id/preview', element: <QuotePreviewPage /> },
]);
