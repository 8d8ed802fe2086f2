/**
 * Keys of reads that writers in other areas mark stale. They live here because the reading area
 * imports the writing one, so the writers could not import the reader's file without a cycle.
 */

/** The dashboard's figures; every invoice write changes them. */
export const dashboardStatsKey = ['dashboard-stats'] as const;
