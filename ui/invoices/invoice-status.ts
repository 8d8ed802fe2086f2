import type { BadgeVariant } from '@/components/badge';
import type { InvoiceStatus } from '@/data/records';
import { capitalised } from '@/data/capitalised';
import type { InvoiceStatusFilter } from './invoice-data';

/** The editor's status choices, in order. */
export const invoiceStatuses: readonly InvoiceStatus[] = ['draft', 'sent', 'partiallyPaid', 'paid', 'overdue', 'void'];

/** The tabs of the invoice list, in order; "all" leaves out void invoices. */
export const invoiceStatusTabs: readonly InvoiceStatusFilter[] = [
  'all',
  'draft',
  'sent',
  'overdue',
  'partiallyPaid',
  'paid',
  'void',
];

// A Map, so that a stored status such as "constructor" finds no entry of an object's prototype.
const statusVariants: ReadonlyMap<string, BadgeVariant> = new Map<InvoiceStatus, BadgeVariant>([
  ['draft', 'secondary'],
  ['sent', 'outline'],
  ['partiallyPaid', 'outline'],
  ['paid', 'default'],
  ['overdue', 'destructive'],
  ['void', 'secondary'],
]);

/** The badge look of a status on the invoice list, the invoice detail and the dashboard. */
export function invoiceStatusVariant(status: string): BadgeVariant {
  return statusVariants.get(status) ?? 'secondary';
}

/** The short form of lists, tabs and the dashboard: "Partial" for partiallyPaid. */
export function invoiceStatusShortLabel(status: string): string {
  return status === 'partiallyPaid' ? 'Partial' : capitalised(status);
}

/** The detail screen's badge: "Partially Paid" for partiallyPaid. */
export function invoiceStatusLabel(status: string): string {
  return status === 'partiallyPaid' ? 'Partially Paid' : capitalised(status);
}
