import { CircleAlertIcon, FileTextIcon, TrendingUpIcon, type LucideIcon } from 'lucide-react';
import type { DashboardStats } from './dashboard-data';

export interface DashboardKpi {
  label: string;
  icon: LucideIcon;
  iconClassName: string;
  shows: 'money' | 'count';
  field: keyof DashboardStats;
  description: string;
}

/** The four cards, in order. */
export const dashboardKpis: readonly DashboardKpi[] = [
  {
    label: 'Outstanding',
    icon: FileTextIcon,
    iconClassName: 'text-muted-foreground',
    shows: 'money',
    field: 'outstanding',
    description: 'Total unpaid invoices',
  },
  {
    label: 'Overdue',
    icon: CircleAlertIcon,
    iconClassName: 'text-destructive',
    shows: 'count',
    field: 'overdueCount',
    description: 'Invoices past due date',
  },
  {
    label: 'This Month',
    icon: TrendingUpIcon,
    iconClassName: 'text-muted-foreground',
    shows: 'money',
    field: 'monthRevenue',
    description: 'Payments received',
  },
  {
    label: 'Open Quotes',
    icon: FileTextIcon,
    iconClassName: 'text-muted-foreground',
    shows: 'count',
    field: 'pendingQuotes',
    description: 'Awaiting response',
  },
];
