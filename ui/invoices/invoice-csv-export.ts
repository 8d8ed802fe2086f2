import { toast } from 'sonner';
import { saveFailureText, saveFileInPieces } from '@/data/save-file';
import { createBusyGuard, useOneAtATime } from '@/shell/use-one-at-a-time';
import { invoiceCsvFileName, invoiceCsvPieces } from './invoice-csv';
import { exportInvoicePages, exportPageSize, type InvoiceStatusFilter } from './invoice-data';

async function* utf8(pieces: AsyncIterable<string>): AsyncGenerator<Uint8Array, void> {
  const encoder = new TextEncoder();
  for await (const piece of pieces) yield encoder.encode(piece);
}

/**
 * Writes every invoice that the tab and search select, as the books stood when the export began,
 * to a file the user picks, a page of rows at a time, so that neither side ever holds the whole
 * book. Answers the path written, or null when the panel was cancelled; rejects when a read, the
 * panel or a write fails, and the file is then as it was (see `saveFileInPieces`).
 */
export function exportInvoicesCsv(
  tab: InvoiceStatusFilter,
  search: string | undefined,
  now = new Date(),
  pageSize = exportPageSize,
) {
  return saveFileInPieces({
    defaultPath: invoiceCsvFileName(tab, now),
    filter: { name: 'CSV', extensions: ['csv'] },
    pieces: utf8(invoiceCsvPieces(exportInvoicePages(tab, search, pageSize))),
  });
}

// One export at a time in the whole page: one left running by a screen that has closed still holds
// a cursor and a file on its way.
const exportGuard = createBusyGuard();

/**
 * The list's "Export CSV": a cancelled panel stays silent, a failure is logged and told with its
 * reason; the chosen file then holds what it held before.
 */
export function useInvoiceCsvExport(pageSize = exportPageSize) {
  const { running: exporting, run: start } = useOneAtATime(
    async (tab: InvoiceStatusFilter, search: string | undefined) => {
      try {
        await exportInvoicesCsv(tab, search, new Date(), pageSize);
      } catch (failure) {
        console.error('CSV export failed:', failure);
        toast.error('Failed to export CSV', { description: saveFailureText(failure) });
      }
    },
    exportGuard,
  );
  return { exporting, start };
}
