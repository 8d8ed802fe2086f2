/**
 * Keys of reads that writers in other areas mark stale. They live here because the reading area
 * imports the writing one, so the writers could not import the reader's file without a cycle.
 */

/** The dashboard's figures; every invoice write changes them. */
export const dashboardStatsKey = ['dashboard-stats'] as const;

/** The dashboard's latest invoices. */
export const recentInvoicesKey = ['recent-invoices'] as const;

export const businessProfileQueryKey = ['business-profile'] as const;

/** The number proposed to a new invoice or quote, with the profile's defaults that come with it. */
export const nextNumberKey = (kind: 'invoice' | 'quote') => [`next-${kind}-number`] as const;

/** The tax rate a new product starts at. */
export const defaultTaxRateKey = ['default-tax-rate'] as const;

/**
 * Reads that go stale whenever another does, so no writer has to remember them: the recent invoices
 * change with every write that changes the dashboard's figures.
 */
export const staleAlong: ReadonlyMap<string, readonly (readonly string[])[]> = new Map([
  [dashboardStatsKey[0], [recentInvoicesKey]],
]);

/** Reads that start a new invoice, quote or product from the business profile's defaults. */
export const profileDefaultsKeys = [nextNumberKey('invoice'), nextNumberKey('quote'), defaultTaxRateKey] as const;
