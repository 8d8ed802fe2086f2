import type { ReactElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { beforeAll, describe, expect, test, vi } from 'vitest';
import { getRecentInvoices } from '@/dashboard/dashboard-data';
import { executeSql } from '@/data/database';
import { formatCurrency, toFixedTwo } from '@/data/money';
import type { LineItem } from '@/data/records';
import { DocumentFigures } from '@/documents/lines/document-figures';
import { calculateDocumentTotals, lineItemsInsert, toDisplayLineItems } from '@/documents/lines/line-items';
import { vatLabel } from '@/documents/pdf/document-content';
import { InvoicePdfDocument } from '@/documents/pdf/invoice-pdf-document';
import { QuotePdfDocument } from '@/documents/pdf/quote-pdf-document';
import { renderPdfBytes } from '@/documents/pdf/render-pdf';
import { InvoicePreview } from '@/documents/preview/invoice-preview';
import { QuotePreview } from '@/documents/preview/quote-preview';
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
// back through every place that shows its figures; the PDFs are laid out whole, the detail screens'
// figures and the previews rendered to markup.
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

/**
 * The figures as every place shows them: the discount as a deduction after `minus` when above zero,
 * a credit's as it is, so that the subtotal less the discount is the taxable amount as shown.
 */
function shownFigures({ figures }: HalfCentDocument, minus: string) {
  const [subtotal, discount, taxable, vat, total] = figures.map((figure) => formatCurrency(Number(figure)));
  const deducted = Number(figures[1]) > 0 ? `${minus}${discount}` : discount;
  return { subtotal, discount: deducted, taxable, vat, total, discounted: figures[1] !== '0.00' };
}

/** The totals box as a PDF prints it, blanks left out as poppler reads them. */
function pdfFigures(document: HalfCentDocument, items: readonly LineItem[], totalLabel: string): string[] {
  const { subtotal, discount, taxable, vat, total, discounted } = shownFigures(document, '–');
  const discountRows = discounted
    ? [`Less: Discount (${document.discountPercent}%)${discount}`, `Taxable Amount${taxable}`]
    : [];
  return [`Subtotal${subtotal}`, ...discountRows, `${vatLabel(items)}${vat}`, `${totalLabel}${total}`].map((row) =>
    row.replaceAll(' ', ''),
  );
}

/** The figures of the detail screen's box, label and amount of each row. */
function detailFigures(document: HalfCentDocument, totalLabel: string): string[] {
  const { subtotal, discount, taxable, vat, total } = shownFigures(document, '−');
  return [
    `Subtotal (excl. VAT)${subtotal}`,
    `Discount (${document.discountPercent}%)${discount}`,
    `Taxable Amount${taxable}`,
    `VAT${vat}`,
    `${totalLabel}${total}`,
  ];
}

/** The texts of the elements of `slot` in the markup of `element`; none of them holds a <div>. */
function shownTexts(element: ReactElement, slot: string): string[] {
  const markup = renderToStaticMarkup(element);
  return [...markup.matchAll(new RegExp(`<div data-slot="${slot}"[^>]*>(.*?)</div>`, 'g'))].map(([, inner]) =>
    inner.replace(/<[^>]*>/g, ''),
  );
}

describe.each(halfCentDocuments)('$name', (document) => {
  const [, , taxable, vat, total] = document.figures;

  test('the invoice: its screen, the list, the recent invoices, the CSV and the PDF', async () => {
    const { invoice: id, number } = ids.get(document.name)!;
    const { invoice, lineItems } = await getInvoiceDetail(id);
    const totals = calculateDocumentTotals(toDisplayLineItems(lineItems), invoice!.discount_percent);
    expect(Object.values(totals).map(toFixedTwo)).toEqual(document.figures);
    const currency = invoice!.currency;
    const box = (
      <DocumentFigures
        totals={totals}
        discountPercent={invoice!.discount_percent}
        currency={currency}
        totalLabel="Total Due"
      />
    );
    expect(shownTexts(box, 'figure-row')).toEqual(detailFigures(document, 'Total Due'));
    const shown = shownFigures(document, '−');
    const preview = (
      <InvoicePreview invoice={toInvoicePdfData(invoice!)} items={lineItems} business={businessProfile()} />
    );
    expect(shownTexts(preview, 'preview-total')).toEqual([
      `Subtotal${shown.subtotal}`,
      ...(shown.discounted
        ? [`Less: Discount (${document.discountPercent}%)${shown.discount}`, `Taxable Amount${shown.taxable}`]
        : []),
      `${vatLabel(lineItems)}${shown.vat}`,
      `Total Due${shown.total}`,
    ]);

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
    const expected = pdfFigures(document, lineItems, 'Total Due');
    expect(fragmentsInOrder(pdfLines(pdfFile(bytes)), expected)).toEqual(expected);
  });

  test("the quote and the purchase order: their lists and the quote's screen, preview and PDF", async () => {
    const { quote: id, number } = ids.get(document.name)!;
    const { quote, lineItems } = await getQuoteDetail(id);
    const totals = calculateDocumentTotals(toDisplayLineItems(lineItems), quote!.discount_percent);
    const box = (
      <DocumentFigures totals={totals} discountPercent={quote!.discount_percent} currency={quote!.currency} />
    );
    expect(shownTexts(box, 'figure-row')).toEqual(detailFigures(document, 'Total'));
    // The quote's preview shows no taxable amount, and its discount after the VAT.
    const shown = shownFigures(document, '-');
    const preview = <QuotePreview quote={toQuotePdfData(quote!)} items={lineItems} business={businessProfile()} />;
    expect(shownTexts(preview, 'preview-total')).toEqual([
      `Subtotal${shown.subtotal}`,
      `${vatLabel(lineItems)}${shown.vat}`,
      ...(shown.discounted ? [`Discount${shown.discount}`] : []),
      `Total${shown.total}`,
    ]);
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
