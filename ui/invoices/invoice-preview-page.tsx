import { InvoicePdfDocument } from '@/documents/pdf/invoice-pdf-document';
import { DocumentPreviewScreen } from '@/documents/preview/document-preview-screen';
import { InvoicePreview } from '@/documents/preview/invoice-preview';
import { useInvoiceDetail } from './invoice-data';
import { toInvoicePdfData } from './invoice-pdf-data';

/** "/invoices/:id/preview": the invoice as it will print, and "Download PDF". */
export function InvoicePreviewPage() {
  return (
    <DocumentPreviewScreen
      noun="invoice"
      useDetail={useInvoiceDetail}
      document={(data) => data.invoice}
      toPdfData={toInvoicePdfData}
      templateProps={(shared, invoice) => ({ ...shared, invoice })}
      Preview={InvoicePreview}
      Pdf={InvoicePdfDocument}
    />
  );
}
