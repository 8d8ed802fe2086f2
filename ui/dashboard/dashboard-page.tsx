import { PlusIcon } from 'lucide-react';
import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { ListRow, ListTextCell } from '@/components/list-row';
import { ListTable, ListTableHeader } from '@/components/list-table';
import { useDefaultCurrency } from '@/data/business-profile';
import { formatCurrency } from '@/data/money';
import { invoiceStatusShortLabel, invoiceStatusVariant } from '@/invoices/invoice-status';
import { useDashboardStats, useRecentInvoices, type DashboardStats, type RecentInvoiceRow } from './dashboard-data';
import { dashboardKpis } from './dashboard-kpis';

const noFigures: DashboardStats = { outstanding: 0, overdueCount: 0, monthRevenue: 0, pendingQuotes: 0 };

const recentColumns = [
  { label: 'Number', className: 'w-28' },
  { label: 'Customer' },
  { label: 'Due Date', className: 'w-28' },
  { label: 'Status', className: 'w-24' },
  { label: 'Amount', className: 'w-32 text-right' },
];

export function DashboardPage() {
  const navigate = useNavigate();
  const currency = useDefaultCurrency();
  return (
    <div data-slot="dashboard" className="flex h-full min-h-0 flex-col gap-4">
      <div className="flex items-center justify-between">
        <h2 className="text-sm font-semibold">Dashboard</h2>
        <Button size="sm" className="h-7" onClick={() => navigate('/invoices/new')}>
          <PlusIcon />
          New Invoice
        </Button>
      </div>
      <DashboardFigures currency={currency} />
      <RecentInvoices onOpen={(id) => navigate(`/invoices/${id}`)} />
    </div>
  );
}

// The figures are their own component, so the rest of the screen never waits for them.
function DashboardFigures({ currency }: { currency: string }) {
  const stats = useDashboardStats().data;
  const figures = stats ?? noFigures;
  return (
    <div
      data-slot="dashboard-figures"
      data-state={stats ? 'loaded' : 'pending'}
      className="grid grid-cols-2 gap-3 md:grid-cols-3 lg:grid-cols-4"
    >
      {dashboardKpis.map((kpi) => (
        <div key={kpi.field} data-slot="dashboard-kpi" className="rounded-lg border bg-card p-4">
          <div className="flex items-center justify-between">
            <span className="text-[10px] font-semibold uppercase text-muted-foreground">{kpi.label}</span>
            <kpi.icon className={`size-4 ${kpi.iconClassName}`} />
          </div>
          <div data-slot="dashboard-kpi-value" className="mt-2 whitespace-nowrap text-lg font-bold tabular-nums">
            {kpi.shows === 'money' ? formatCurrency(figures[kpi.field], currency) : figures[kpi.field]}
          </div>
          <div className="mt-1 text-[10px] text-muted-foreground">{kpi.description}</div>
        </div>
      ))}
    </div>
  );
}

function RecentInvoices({ onOpen }: { onOpen(id: string): void }) {
  const rows = useRecentInvoices().data;
  return (
    <div data-slot="recent-invoices" className="flex min-h-0 flex-1 flex-col overflow-hidden rounded-lg border bg-card">
      <div className="border-b bg-muted/30 px-4 py-2 text-[10px] font-semibold uppercase text-muted-foreground">
        Recent Invoices
      </div>
      {rows?.length ? (
        <ListTable>
          <ListTableHeader
            columns={recentColumns}
            className="bg-muted"
            titleClassName="px-4 py-2 text-[10px] font-semibold uppercase text-muted-foreground"
          />
          <tbody>
            {rows.map((row) => (
              <RecentInvoiceLine key={row.id} row={row} onOpen={() => onOpen(row.id)} />
            ))}
          </tbody>
        </ListTable>
      ) : (
        <p className="flex flex-1 items-center justify-center py-8 text-sm text-muted-foreground">No invoices yet</p>
      )}
    </div>
  );
}

function RecentInvoiceLine({ row, onOpen }: { row: RecentInvoiceRow; onOpen(): void }) {
  return (
    <ListRow data-slot="recent-invoice-row" className="last:border-b-0 hover:bg-muted/60" onOpen={onOpen}>
      <ListTextCell bounded className="px-4 py-2 font-mono font-semibold" text={row.number} />
      <ListTextCell className="px-4 py-2 font-medium" text={row.display_name} />
      <td className="whitespace-nowrap px-4 py-2 text-muted-foreground">{row.due_date}</td>
      <td className="px-4 py-2">
        <Badge variant={invoiceStatusVariant(row.status)} className="h-4 text-[10px]">
          {invoiceStatusShortLabel(row.status)}
        </Badge>
      </td>
      <td className="whitespace-nowrap px-4 py-2 text-right font-medium tabular-nums">
        {formatCurrency(row.total_amount, row.currency)}
      </td>
    </ListRow>
  );
}
