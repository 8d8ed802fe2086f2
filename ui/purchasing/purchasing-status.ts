import type { BadgeVariant } from '@/components/badge';
import type { ExpenseStatus, PurchaseOrderStatus } from '@/data/records';

export type PurchaseOrderStatusFilter = PurchaseOrderStatus | 'all';
export type ExpenseStatusFilter = ExpenseStatus | 'all';

/** "partiallyReceived" has no tab: such orders are listed under "all" only. */
export const purchaseOrderStatusTabs: readonly PurchaseOrderStatusFilter[] = [
  'all',
  'draft',
  'sent',
  'acknowledged',
  'received',
  'billed',
  'void',
];

export const expenseStatusTabs: readonly ExpenseStatusFilter[] = ['all', 'pending', 'approved', 'reconciled'];

// Maps, so that a stored word such as "constructor" finds no entry of an object's prototype.
const purchaseOrderVariants: ReadonlyMap<string, BadgeVariant> = new Map<PurchaseOrderStatus, BadgeVariant>([
  ['draft', 'secondary'],
  ['sent', 'outline'],
  ['acknowledged', 'outline'],
  ['partiallyReceived', 'outline'],
  ['received', 'default'],
  ['billed', 'default'],
  ['void', 'secondary'],
]);

const expenseVariants: ReadonlyMap<string, BadgeVariant> = new Map<ExpenseStatus, BadgeVariant>([
  ['pending', 'secondary'],
  ['approved', 'outline'],
  ['reconciled', 'default'],
]);

export function purchaseOrderStatusVariant(status: string): BadgeVariant {
  return purchaseOrderVariants.get(status) ?? 'secondary';
}

export function expenseStatusVariant(status: string): BadgeVariant {
  return expenseVariants.get(status) ?? 'secondary';
}
