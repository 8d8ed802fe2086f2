import type { BadgeVariant } from '@/components/badge';
import type { QuoteStatus } from '@/data/records';
import type { QuoteStatusFilter } from './quote-data';

/** The editor's status choices, in order. */
export const quoteStatuses: readonly QuoteStatus[] = ['draft', 'sent', 'accepted', 'declined', 'expired', 'invoiced'];

/** The list's tabs; converted quotes have none of their own and show under "all" only. */
export const quoteStatusTabs: readonly QuoteStatusFilter[] = [
  'all',
  'draft',
  'sent',
  'accepted',
  'declined',
  'expired',
];

// A Map, so that a stored status such as "constructor" finds no entry of an object's prototype.
const statusVariants: ReadonlyMap<string, BadgeVariant> = new Map<QuoteStatus, BadgeVariant>([
  ['draft', 'secondary'],
  ['sent', 'outline'],
  ['accepted', 'default'],
  ['declined', 'destructive'],
  ['expired', 'secondary'],
  ['invoiced', 'default'],
]);

export function quoteStatusVariant(status: string): BadgeVariant {
  return statusVariants.get(status) ?? 'secondary';
}

/** A quote that is already invoiced or was declined is not converted. */
export function offersConversion(status: QuoteStatus): boolean {
  return status !== 'invoiced' && status !== 'declined';
}
