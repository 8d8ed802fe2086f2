import { useMemo } from 'react';
import { useParams } from 'react-router';
import { toInvoicePdfData, useInvoiceDetail } from '@/invoices/invoice-data';
import { DocumentPreviewScreen, useSharedTemplateProps } from './document-preview-screen';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { InvoicePreview } from './invoice-preview';

/** "/invoices/:id/preview": the invoice as it will print, and "Download PDF". */
export function InvoicePreviewPage() {
  const { id = '' } = useParams();
  const { data } = useInvoiceDetail(id);
  const inv = data?.inv;
  const invoice = useMemo(() => (inv ? toInvoicePdfData(inv) : undefined), [inv]);
  const { settings, shared } = useSharedTemplateProps(data?.lineItems);
  return (
    <DocumentPreviewScreen
      kind="Invoice"
      backTo={`/invoices/${id}`}
      number={invoice?.number}
      pageSize={settings.pageSize}
      templateProps={invoice && shared && { ...shared, invoice }}
      Preview={InvoicePreview}
      Pdf={InvoicePdfDocument}
    />
  );
}
