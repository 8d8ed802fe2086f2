import { DownloadIcon } from 'lucide-react';
import { Button } from '@/components/button';
import { formatCurrency } from '@/data/money';
import { DocumentList, DocumentListRow } from '@/documents/screens/document-list';
import { useListState } from '@/shell/list-state';
import { useInvoiceCsvExport } from './invoice-csv-export';
import { useInvoices, type InvoiceListRow, type InvoiceStatusFilter } from './invoice-data';
import { invoiceStatusShortLabel, invoiceStatusTabs, invoiceStatusVariant } from './invoice-status';

export function InvoiceListPage() {
  const list = useListState<InvoiceStatusFilter>('all');
  const invoices = useInvoices(list.tab, list.pagination.page, list.pagination.pageSize, list.search);
  const csvExport = useInvoiceCsvExport();
  return (
    <DocumentList
      noun="invoice"
      state={list}
      tabs={invoiceStatusTabs}
      tabLabel={invoiceStatusShortLabel}
      tools={
        <Button
          variant="outline"
          size="sm"
          disabled={csvExport.exporting}
          onClick={() => csvExport.start(list.tab, list.search)}
        >
          <DownloadIcon />
          {csvExport.exporting ? 'Exporting…' : 'Export CSV'}
        </Button>
      }
      dueLabel="Due"
      moreColumns={[{ label: 'Outstanding', className: 'w-32 text-right' }]}
      query={invoices}
      row={(row, open) => <InvoiceRow key={row.id} row={row} onOpen={open} />}
    />
  );
}

function InvoiceRow({ row, onOpen }: { row: InvoiceListRow; onOpen(): void }) {
  return (
    <DocumentListRow
      slot="invoice-row"
      row={row}
      dueDate={row.due_date}
      badge={{ variant: invoiceStatusVariant(row.status), label: invoiceStatusShortLabel(row.status) }}
      onOpen={onOpen}
    >
      <td className="whitespace-nowrap px-3 py-2 text-right text-muted-foreground tabular-nums">
        {row.outstanding > 0.001 ? formatCurrency(row.outstanding, row.currency) : '—'}
      </td>
    </DocumentListRow>
  );
}
