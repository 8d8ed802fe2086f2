// @vitest-environment jsdom
import { notifyManager, QueryClient } from '@tanstack/react-query';
import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { appSettingsQueryKey } from '@/data/app-settings';
import { setInvokeTransport } from '@/data/bridge';
import type { AppSettings } from '@/data/records';
import { mountRoutes } from '@/test/mount-routes';

notifyManager.setScheduler((notify) => notify());

function renderAt(path: string, showAdvancedFeatures = 0) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  queryClient.setQueryData(appSettingsQueryKey, { show_advanced_features: showAdvancedFeatures } as AppSettings);
  return mountRoutes(queryClient, path);
}

// A built screen is known by the data-slot of its outermost element.
const contentSlot = () => document.querySelector('[data-slot=content] > *')?.getAttribute('data-slot');
const hasSidebar = () => document.querySelector('[data-slot=sidebar]') !== null;
const headerTitle = () => document.querySelector('[data-slot=page-header] h1')?.textContent;

beforeAll(() => {
  // The screens only need to be drawn: their reads never answer.
  setInvokeTransport(() => new Promise(() => {}));
  // The router reports unmatched locations on the console; that is expected here.
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(cleanup);
afterAll(() => setInvokeTransport(null));

describe('route table', () => {
  test.each([
    { path: '/', slot: 'dashboard', title: 'Dashboard' },
    { path: '/purchase-orders', slot: 'purchase-order-list', title: 'Purchase Orders' },
    { path: '/purchase-orders/po1', slot: 'coming-soon', title: 'Purchase Orders' },
    { path: '/expenses', slot: 'expense-list', title: 'Expenses' },
    { path: '/expenses/e1', slot: 'coming-soon', title: 'Expenses' },
    { path: '/settings/business-profile', slot: 'settings-loader', title: 'Business Profile' },
    { path: '/settings/app', slot: 'app-settings-form', title: 'App Settings' },
  ])('$path opens its screen inside the layout', ({ path, slot, title }) => {
    renderAt(path);
    expect(contentSlot()).toBe(slot);
    expect(hasSidebar()).toBe(true);
    expect(headerTitle()).toBe(title);
  });

  test.each([
    { path: '/invoices/new', title: 'New — Invoices', caption: 'New Invoice' },
    { path: '/invoices/i1/edit', title: 'Edit — Invoices', caption: 'Edit ' },
    { path: '/quotes/new', title: 'New — Quotes', caption: 'New Quote' },
    { path: '/quotes/q1/edit', title: 'Edit — Quotes', caption: 'Edit ' },
  ])('$path opens the document editor, not a detail screen', ({ path, title, caption }) => {
    renderAt(path);
    expect(document.querySelector('[data-slot=document-editor-caption]')?.textContent).toBe(caption);
    expect(headerTitle()).toBe(title);
  });

  test.each([
    { path: '/quotes', drawn: () => document.querySelector('[data-slot=quote-list]') },
    { path: '/quotes/q1', drawn: () => screen.queryByText('Loading…') },
  ])('$path opens its quote screen inside the layout', ({ path, drawn }) => {
    renderAt(path);
    expect(drawn()).not.toBeNull();
    expect(headerTitle()).toBe('Quotes');
  });

  test.each([
    { path: '/products/new', slot: 'product-form', title: 'New — Products & Services' },
    { path: '/products', slot: 'product-list-page', title: 'Products & Services' },
    { path: '/categories', slot: 'category-list-page', title: 'Categories' },
  ])('$path opens its catalogue screen inside the layout, with the advanced groups hidden', ({ path, slot, title }) => {
    renderAt(path, 0);
    expect(document.querySelector(`[data-slot=${slot}]`)).not.toBeNull();
    expect(hasSidebar()).toBe(true);
    expect(headerTitle()).toBe(title);
  });

  test.each([
    { path: '/invoices/abc/preview', read: 'invoice-detail' },
    { path: '/quotes/abc/preview', read: 'quote-detail' },
  ])('$path opens its preview page, reading $read, without the layout', ({ path, read }) => {
    const { queryClient } = renderAt(path);
    expect(screen.getByText('Loading…')).toBeTruthy();
    expect(queryClient.getQueryState([read, 'abc'])?.fetchStatus).toBe('fetching');
    expect(hasSidebar()).toBe(false);
    expect(headerTitle()).toBeUndefined();
  });

  test.each([
    '/settings',
    '/dashboard',
    '/invoices/abc/print',
    '/customers/a/b/c',
    '/Invoices/New',
    '/Settings/App',
    '/Quotes/abc/preview',
  ])('%s shows the built-in 404 page over the whole window', (path) => {
    renderAt(path);
    expect(screen.getByText('404 Not Found')).toBeTruthy();
    expect(hasSidebar()).toBe(false);
  });
});

describe('sidebar', () => {
  test.each([
    { showAdvancedFeatures: 0, items: 6 },
    { showAdvancedFeatures: 1, items: 11 },
  ])('show_advanced_features $showAdvancedFeatures shows $items items', ({ showAdvancedFeatures, items }) => {
    renderAt('/', showAdvancedFeatures);
    expect(document.querySelectorAll('[data-slot=sidebar-item]')).toHaveLength(items);
  });

  test('advanced routes open with the advanced groups hidden', () => {
    renderAt('/suppliers', 0);
    expect(document.querySelector('[data-slot=contact-list-page]')).not.toBeNull();
    expect(document.querySelector('[data-slot=sidebar-item][data-active=true]')).toBeNull();
  });

  test('a sidebar link moves to its route and becomes the only active item', () => {
    const { router } = renderAt('/invoices/i1/edit', 1);
    fireEvent.click(screen.getByRole('link', { name: /Suppliers/ }));
    expect(router.state.location.pathname).toBe('/suppliers');
    const active = [...document.querySelectorAll('[data-slot=sidebar-item][data-active=true]')];
    expect(active.map((item) => item.textContent)).toEqual(['Suppliers']);
  });
});
