import { LayersIcon, PackageIcon, WrenchIcon, type LucideIcon } from 'lucide-react';
import type { BadgeVariant } from '@/components/badge';
import type { ProductType } from '@/data/records';
import type { ProductTypeFilter } from './product-data';

/** The list's tabs, in order. */
export const productTypeTabs: readonly ProductTypeFilter[] = ['all', 'product', 'service', 'bundle'];

// Maps, so that a stored type such as "constructor" finds no entry of an object's prototype.
export const productTypeIcons: ReadonlyMap<string, LucideIcon> = new Map<ProductType, LucideIcon>([
  ['product', PackageIcon],
  ['service', WrenchIcon],
  ['bundle', LayersIcon],
]);

const typeVariants: ReadonlyMap<string, BadgeVariant> = new Map<ProductType, BadgeVariant>([
  ['product', 'default'],
  ['service', 'secondary'],
  ['bundle', 'outline'],
]);

/** The detail screen's type badge. */
export function productTypeVariant(type: string): BadgeVariant {
  return typeVariants.get(type) ?? 'secondary';
}
