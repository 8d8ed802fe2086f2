const pageMeta: Record<string, string> = {
  '/': 'Dashboard',
  '/invoices': 'Invoices',
  '/quotes': 'Quotes',
  '/customers': 'Customers',
  '/purchase-orders': 'Purchase Orders',
  '/suppliers': 'Suppliers',
  '/expenses': 'Expenses',
  '/products': 'Products & Services',
  '/categories': 'Categories',
  '/settings/business-profile': 'Business Profile',
  '/settings/app': 'App Settings',
};

const sectionTitles: Record<string, string> = {
  '/invoices': 'Invoices',
  '/quotes': 'Quotes',
  '/customers': 'Customers',
  '/suppliers': 'Suppliers',
  '/purchase-orders': 'Purchase Orders',
  '/expenses': 'Expenses',
  '/products': 'Products & Services',
};

export interface PageMeta {
  title: string;
}

/** The header title of a location: exact pages first, then "New — " / "Edit — " and the section. */
export function pageMetaForPath(path: string): PageMeta {
  const exact = Object.hasOwn(pageMeta, path) ? pageMeta[path] : undefined;
  if (exact !== undefined) return { title: exact };
  const sectionKey = `/${path.split('/')[1] ?? ''}`;
  const section = Object.hasOwn(sectionTitles, sectionKey) ? sectionTitles[sectionKey] : 'Brellin';
  if (path.endsWith('/new')) return { title: `New — ${section}` };
  if (path.endsWith('/edit')) return { title: `Edit — ${section}` };
  return { title: section };
}
