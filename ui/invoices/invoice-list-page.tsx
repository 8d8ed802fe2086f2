import { DownloadIcon, PlusIcon, SearchIcon } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { ListTable, ListTableBody, ListTableHeader } from '@/components/list-table';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import { formatCurrency } from '@/data/money';
import { PaginationBar } from '@/shell/pagination-bar';
import { usePagination } from '@/shell/paging';
import { useInvoiceCsvExport } from './invoice-csv-export';
import { useInvoices, type InvoiceListRow, type InvoiceStatusFilter } from './invoice-data';
import { invoiceStatusShortLabel, invoiceStatusTabs, invoiceStatusVariant } from './invoice-status';

const pageSize = 25;

const columns = [
  { label: 'Number', className: 'w-28' },
  { label: 'Customer' },
  { label: 'Issued', className: 'w-28' },
  { label: 'Due', className: 'w-28' },
  { label: 'Status', className: 'w-24' },
  { label: 'Total', className: 'w-32 text-right' },
  { label: 'Outstanding', className: 'w-32 text-right' },
];

export function InvoiceListPage() {
  const navigate = useNavigate();
  const [tab, setTab] = useState<InvoiceStatusFilter>('all');
  const [searchText, setSearchText] = useState('');
  const { page, setPage, total, setTotal, totalPages } = usePagination();
  const search = searchText || undefined;
  const invoices = useInvoices(tab, page, pageSize, search);
  const csvExport = useInvoiceCsvExport();

  const answeredTotal = invoices.data?.total;
  useEffect(() => {
    if (answeredTotal !== undefined && answeredTotal !== total) setTotal(answeredTotal);
  }, [answeredTotal, total, setTotal]);

  return (
    <div data-slot="invoice-list" className="flex h-full min-h-0 flex-col overflow-hidden rounded-lg border">
      <div className="flex items-center justify-between gap-3 border-b bg-card px-3 py-2">
        <div className="flex min-w-0 items-center gap-3">
          <div className="relative w-full max-w-80">
            <SearchIcon className="pointer-events-none absolute top-1/2 left-2 size-3.5 -translate-y-1/2 text-muted-foreground" />
            <Input
              type="search"
              aria-label="Search invoices"
              placeholder="Search invoices…"
              className="h-7 pl-7 text-xs md:text-xs"
              value={searchText}
              onChange={(event) => {
                setSearchText(event.target.value);
                setPage(1);
              }}
            />
          </div>
          <Tabs
            value={tab}
            onValueChange={(value) => {
              setTab(value as InvoiceStatusFilter);
              setPage(1);
            }}
          >
            <TabsList className="h-7">
              {invoiceStatusTabs.map((value) => (
                <TabsTrigger key={value} value={value} className="px-2 text-[10px]">
                  {invoiceStatusShortLabel(value)}
                </TabsTrigger>
              ))}
            </TabsList>
          </Tabs>
          <Button variant="outline" size="sm" disabled={csvExport.exporting} onClick={() => csvExport.start(tab, search)}>
            <DownloadIcon />
            {csvExport.exporting ? 'Exporting…' : 'Export CSV'}
          </Button>
        </div>
        <Button size="sm" onClick={() => navigate('/invoices/new')}>
          <PlusIcon />
          New Invoice
        </Button>
      </div>
      <ListTable>
        <ListTableHeader
          columns={columns}
          className="bg-muted"
          titleClassName="px-3 py-2 text-[10px] font-semibold uppercase text-muted-foreground"
        />
        <ListTableBody
          loading={invoices.isPending}
          rows={invoices.data?.data.map((row) => (
            <InvoiceRow key={row.id} row={row} onOpen={() => navigate(`/invoices/${row.id}`)} />
          ))}
          emptyText="No invoices found"
          columnCount={columns.length}
          messageClassName="px-3"
        />
      </ListTable>
      <div className="border-t bg-card">
        <PaginationBar page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}

function InvoiceRow({ row, onOpen }: { row: InvoiceListRow; onOpen(): void }) {
  const outstanding = row.total - row.amount_paid;
  return (
    <tr
      data-slot="invoice-row"
      tabIndex={0}
      className="cursor-pointer border-b even:bg-muted/30 hover:bg-muted/60"
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key === 'Enter') onOpen();
      }}
    >
      <td className="px-3 py-2 font-mono font-semibold">{row.number}</td>
      <td className="px-3 py-2">{row.display_name}</td>
      <td className="px-3 py-2 text-muted-foreground">{row.issue_date}</td>
      <td className="px-3 py-2 text-muted-foreground">{row.due_date}</td>
      <td className="px-3 py-2">
        <Badge variant={invoiceStatusVariant(row.status)} className="text-[10px]">
          {invoiceStatusShortLabel(row.status)}
        </Badge>
      </td>
      <td className="px-3 py-2 text-right tabular-nums">{formatCurrency(row.total, row.currency)}</td>
      <td className="px-3 py-2 text-right text-muted-foreground tabular-nums">
        {outstanding > 0.001 ? formatCurrency(outstanding, row.currency) : '—'}
      </td>
    </tr>
  );
}
