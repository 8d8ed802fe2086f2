import {
  Building2Icon,
  FileTextIcon,
  LayoutDashboardIcon,
  PackageIcon,
  QuoteIcon,
  ReceiptIcon,
  SettingsIcon,
  ShoppingCartIcon,
  TagIcon,
  TruckIcon,
  UsersIcon,
  type LucideIcon,
} from 'lucide-react';

export interface NavItem {
  label: string;
  to: string;
  icon: LucideIcon;
}

export interface NavGroup {
  title?: string;
  advanced: boolean;
  items: NavItem[];
}

export const navGroups: NavGroup[] = [
  { advanced: false, items: [{ label: 'Dashboard', to: '/', icon: LayoutDashboardIcon }] },
  {
    title: 'Sales',
    advanced: false,
    items: [
      { label: 'Invoices', to: '/invoices', icon: FileTextIcon },
      { label: 'Quotes', to: '/quotes', icon: QuoteIcon },
      { label: 'Customers', to: '/customers', icon: UsersIcon },
    ],
  },
  {
    title: 'Purchasing',
    advanced: true,
    items: [
      { label: 'Purchase Orders', to: '/purchase-orders', icon: ShoppingCartIcon },
      { label: 'Suppliers', to: '/suppliers', icon: TruckIcon },
      { label: 'Expenses', to: '/expenses', icon: ReceiptIcon },
    ],
  },
  {
    title: 'Catalog',
    advanced: true,
    items: [
      { label: 'Products & Services', to: '/products', icon: PackageIcon },
      { label: 'Categories', to: '/categories', icon: TagIcon },
    ],
  },
  {
    title: 'Settings',
    advanced: false,
    items: [
      { label: 'Business Profile', to: '/settings/business-profile', icon: Building2Icon },
      { label: 'App Settings', to: '/settings/app', icon: SettingsIcon },
    ],
  },
];

export function visibleNavGroups(showAdvanced: boolean): NavGroup[] {
  return navGroups.filter((group) => showAdvanced || !group.advanced);
}

/** "/" is active only on "/"; every other item on any location that begins with its path. */
export function isNavItemActive(to: string, pathname: string): boolean {
  return to === '/' ? pathname === '/' : pathname.startsWith(to);
}
