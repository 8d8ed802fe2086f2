import { describe, expect, test } from 'vitest';
import { isNavItemActive, visibleNavGroups } from './nav-groups';

describe('sidebar groups', () => {
  test.each([
    { showAdvanced: false, groups: ['', 'Sales', 'Settings'], items: 6 },
    { showAdvanced: true, groups: ['', 'Sales', 'Purchasing', 'Catalog', 'Settings'], items: 11 },
  ])('advanced features $showAdvanced', ({ showAdvanced, groups, items }) => {
    const shown = visibleNavGroups(showAdvanced);
    expect(shown.map((group) => group.title ?? '')).toEqual(groups);
    expect(shown.flatMap((group) => group.items)).toHaveLength(items);
  });
});

describe('active sidebar item', () => {
  const everyItem = visibleNavGroups(true).flatMap((group) => group.items);
  const activeLabels = (pathname: string) =>
    everyItem.filter((item) => isNavItemActive(item.to, pathname)).map((item) => item.label);

  test.each([
    ['/', ['Dashboard']],
    ['/invoices', ['Invoices']],
    ['/invoices/new', ['Invoices']],
    ['/invoices/abc/edit', ['Invoices']],
    ['/suppliers/abc', ['Suppliers']],
    ['/customers/new', ['Customers']],
    ['/products/p1/edit', ['Products & Services']],
    ['/settings/app', ['App Settings']],
    ['/settings/business-profile', ['Business Profile']],
    ['/categories', ['Categories']],
  ])('%s', (pathname, labels) => {
    expect(activeLabels(pathname)).toEqual(labels);
  });
});
