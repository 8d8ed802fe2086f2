import { beforeAll, describe, expect, test, vi } from 'vitest';
import { getRecentInvoices } from '@/dashboard/dashboard-data';
import { executeSql } from '@/data/database';
import { formatCurrency, toFixedTwo } from '@/data/money';
import type { LineItem } from '@/data/records';
import { calculateDocumentTotals, lineItemsInsert, toDisplayLineItems } from '@/documents/lines/line-items';
import { vatLabel } from '@/documents/pdf/document-content';
import { InvoicePdfDocument } from '@/documents/pdf/invoice-pdf-document';
import { QuotePdfDocument } from '@/documents/pdf/quote-pdf-document';
import { renderPdfBytes } from '@/documents/pdf/render-pdf';
import { invoiceCsvText } from '@/invoices/invoice-csv';
import { exportInvoiceRows, getInvoiceDetail, listInvoices } from '@/invoices/invoice-data';
import { toInvoicePdfData } from '@/invoices/invoice-pdf-data';
import { createInvoice } from '@/invoices/invoice-writes';
import { listPurchaseOrders } from '@/purchasing/purchase-order-data';
import { getQuoteDetail, listQuotes } from '@/quotes/quote-data';
import { toQuotePdfData } from '@/quotes/quote-pdf-data';
import { createQuote } from '@/quotes/quote-writes';
import { businessProfile } from '@/test/document-fixtures';
import { halfCentDocuments, type HalfCentDocument } from '@/test/half-cent-documents';
import { insertCustomer, invoiceHeader } from '@/test/invoice-fixtures';
import { fragmentsInOrder, pdfFile, pdfLines } from '@/test/poppler';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';

// Each document is an invoice, a quote and a purchase order of the same lines and discount, read
// back through every place that shows its figures; the PDFs are laid out whole.
vi.setConfig({ testTimeout: 60_000 });

useRealDatabase();

const ids = new Map<string, { invoice: string; quote: string; number: string }>();

beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  for (const [index, document] of halfCentDocuments.entries()) {
    const number = `HC-${index + 1}`;
    const dated = { number, discount_percent: document.discountPercent, issue_date: `2026-03-${String(index + 10)}` };
    const invoice = await createInvoice(invoiceHeader(dated), document.lines, false);
    const quote = await createQuote(quoteHeader(dated), document.lines, false);
    await executeSql(
      "INSERT INTO purchase_orders (id, number, status, issue_date, currency, discount_percent, created_at, updated_at) VALUES (?, ?, 'sent', ?, 'ZAR', ?, 'now', 'now')",
      [`po-${index}`, number, dated.issue_date, document.discountPercent],
    );
    const lines = lineItemsInsert('purchase_order_id', `po-${index}`, document.lines, 'now')!;
    await executeSql(lines.sql, lines.params);
    ids.set(document.name, { invoice, quote, number });
  }
});

/** The totals box as a PDF prints it, blanks left out as poppler reads them. */
function pdfFigures(
  { discountPercent, figures }: HalfCentDocument,
  items: readonly LineItem[],
  totalLabel: string,
): string[] {
  const [subtotal, discount, taxable, vat, total] = figures.map((figure) =>
    formatCurrency(Number(figure)).replaceAll(' ', ''),
  );
  const discountRows =
    figures[1] === '0.00' ? [] : [`Less:Discount(${discountPercent}%)–${discount}`, `TaxableAmount${taxable}`];
  return [
    `Subtotal${subtotal}`,
    ...discountRows,
    `${vatLabel(items).replaceAll(' ', '')}${vat}`,
    `${totalLabel}${total}`,
  ];
}

describe.each(halfCentDocuments)('$name', (document) => {
  const [, , taxable, vat, total] = document.figures;

  test('the invoice: its screen, the list, the recent invoices, the CSV and the PDF', async () => {
    const { invoice: id, number } = ids.get(document.name)!;
    const { invoice, lineItems } = await getInvoiceDetail(id);
    const totals = calculateDocumentTotals(toDisplayLineItems(lineItems), invoice!.discount_percent);
    expect(Object.values(totals).map(toFixedTwo)).toEqual(document.figures);

    const [listed] = (await listInvoices({ status: 'all', search: number })).data;
    expect([listed.total, listed.outstanding].map(toFixedTwo)).toEqual([total, total]);
    const recent = (await getRecentInvoices()).find((row) => row.id === id);
    expect(toFixedTwo(recent!.total_amount)).toBe(total);
    const csvLine = invoiceCsvText(await exportInvoiceRows('all', number))
      .split('\r\n')[1]
      .split(',');
    expect([5, 6, 8, 10].map((column) => csvLine[column])).toEqual([taxable, vat, total, total]);

    const bytes = await renderPdfBytes(
      <InvoicePdfDocument invoice={toInvoicePdfData(invoice!)} items={lineItems} business={businessProfile()} />,
    );
    const expected = pdfFigures(document, lineItems, 'TotalDue');
    expect(fragmentsInOrder(pdfLines(pdfFile(bytes)), expected)).toEqual(expected);
  });

  test("the quote and the purchase order: their lists and the quote's screen and PDF", async () => {
    const { quote: id, number } = ids.get(document.name)!;
    const { quote, lineItems } = await getQuoteDetail(id);
    expect(toFixedTwo(calculateDocumentTotals(toDisplayLineItems(lineItems), quote!.discount_percent).total)).toBe(
      total,
    );
    const [listed] = (await listQuotes({ status: 'all', search: number })).data;
    expect(toFixedTwo(listed.total)).toBe(total);
    const [ordered] = (await listPurchaseOrders({ status: 'all', search: number })).data;
    expect(toFixedTwo(ordered.total)).toBe(total);

    const bytes = await renderPdfBytes(
      <QuotePdfDocument quote={toQuotePdfData(quote!)} items={lineItems} business={businessProfile()} />,
    );
    const expected = pdfFigures(document, lineItems, 'Total');
    expect(fragmentsInOrder(pdfLines(pdfFile(bytes)), expected)).toEqual(expected);
  });
});
