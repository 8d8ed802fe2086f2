import { toFixedTwo } from '@/data/money';
import type { InvoiceExportRow } from './invoice-data';

type CsvValue = string | number | null | undefined;

const columns: readonly [header: string, value: (row: InvoiceExportRow) => CsvValue][] = [
  ['Invoice Number', (row) => row.number],
  ['Customer', (row) => row.display_name],
  ['Issue Date', (row) => row.issue_date],
  ['Due Date', (row) => row.due_date],
  ['Status', (row) => row.status],
  ['Subtotal Excl VAT', (row) => csvAmount(row.subtotal_excl_vat)],
  ['VAT Amount', (row) => csvAmount(row.vat_amount)],
  ['Doc Discount %', (row) => csvAmount(row.doc_discount_percent)],
  ['Total Incl VAT', (row) => csvAmount(row.total)],
  ['Amount Paid', (row) => csvAmount(row.amount_paid)],
  ['Outstanding', (row) => csvAmount(row.outstanding)],
  ['PO Number', (row) => row.po_number],
  ['Reference', (row) => row.reference],
];

/** Two decimals with "." and no grouping, whatever the app's separators; an exact half goes away from zero. */
export function csvAmount(value: number | null | undefined): string | undefined {
  return value === null || value === undefined || !Number.isFinite(value) ? undefined : toFixedTwo(value);
}

/** Quotes a text holding a comma, a double quote or a line feed; a lone carriage return needs none. */
export function csvField(value: CsvValue): string {
  if (value === null || value === undefined) return '';
  const text = String(value);
  return /[",\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

const headerLine = columns.map(([title]) => csvField(title)).join(',');
const csvLines = (rows: readonly InvoiceExportRow[]) =>
  rows.map((row) => columns.map(([, value]) => csvField(value(row))).join(',')).join('\r\n');

/** The header line and one line per row, joined by CRLF, with no line end after the last. */
export function invoiceCsvText(rows: readonly InvoiceExportRow[]): string {
  return rows.length ? `${headerLine}\r\n${csvLines(rows)}` : headerLine;
}

/**
 * `invoiceCsvText` of all the pages' rows, a piece per page: the header and the first page's lines,
 * then each later page's lines after the line end that closes the piece before.
 */
export async function* invoiceCsvPieces(
  pages: AsyncIterable<readonly InvoiceExportRow[]>,
): AsyncGenerator<string, void> {
  let started = false;
  for await (const rows of pages) {
    if (!rows.length) continue;
    yield started ? `\r\n${csvLines(rows)}` : invoiceCsvText(rows);
    started = true;
  }
  if (!started) yield headerLine;
}

/** "invoices-<tab>-<UTC date>.csv". */
export function invoiceCsvFileName(tab: string, now: Date): string {
  return `invoices-${tab}-${now.toISOString().slice(0, 10)}.csv`;
}
