import { toInvoicePdfData, useInvoiceDetail } from '@/invoices/invoice-data';
import { DocumentPreviewScreen } from './document-preview-screen';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { InvoicePreview } from './invoice-preview';

/** "/invoices/:id/preview": the invoice as it will print, and "Download PDF". */
export function InvoicePreviewPage() {
  return (
    <DocumentPreviewScreen
      noun="invoice"
      useDetail={useInvoiceDetail}
      document={(data) => data.inv}
      toPdfData={toInvoicePdfData}
      templateProps={(shared, invoice) => ({ ...shared, invoice })}
      Preview={InvoicePreview}
      Pdf={InvoicePdfDocument}
    />
  );
}
