import { toast } from 'sonner';
import { saveFileWithPanel } from '@/data/save-file';
import { useOneAtATime } from '@/shell/use-one-at-a-time';
import { invoiceCsvFileName, invoiceCsvText } from './invoice-csv';
import { exportInvoiceRows, type InvoiceStatusFilter } from './invoice-data';

/**
 * Writes every invoice that the tab and search select to a file the user picks. Answers the path
 * written, or null when the panel was cancelled; rejects when the query, the panel or the write fails.
 */
export async function exportInvoicesCsv(tab: InvoiceStatusFilter, search: string | undefined, now = new Date()) {
  const rows = await exportInvoiceRows(tab, search);
  return saveFileWithPanel({
    defaultPath: invoiceCsvFileName(tab, now),
    filter: { name: 'CSV', extensions: ['csv'] },
    contents: () => new TextEncoder().encode(invoiceCsvText(rows)),
  });
}

/** The list's "Export CSV": a cancelled panel stays silent, a failure is logged and told. */
export function useInvoiceCsvExport() {
  const { running: exporting, run: start } = useOneAtATime(async (tab: InvoiceStatusFilter, search: string | undefined) => {
    try {
      await exportInvoicesCsv(tab, search);
    } catch (failure) {
      console.error('CSV export failed:', failure);
      toast.error('Failed to export CSV');
    }
  });
  return { exporting, start };
}
