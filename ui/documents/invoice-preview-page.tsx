import { useMemo } from 'react';
import { useParams } from 'react-router';
import { useBusinessProfile } from '@/data/business-profile';
import type { LineItem } from '@/data/records';
import { toInvoicePdfData, useInvoiceDetail } from '@/invoices/invoice-data';
import { DocumentPreviewLayout, PreviewLoading } from './document-preview-layout';
import { useDocumentSettings } from './document-settings';
import type { InvoiceTemplateProps } from './document-template-props';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { InvoicePreview } from './invoice-preview';
import { usePdfDownload } from './use-pdf-download';

const noLines: LineItem[] = [];

/** "/invoices/:id/preview": the invoice as it will print, and "Download PDF". */
export function InvoicePreviewPage() {
  const { id = '' } = useParams();
  const detail = useInvoiceDetail(id);
  const inv = detail.data?.inv;
  const items = detail.data?.lineItems ?? noLines;
  const invoice = useMemo(() => (inv ? toInvoicePdfData(inv) : undefined), [inv]);
  const { data: business } = useBusinessProfile();
  const { pageSize, accentColor } = useDocumentSettings();
  const { saving, download } = usePdfDownload();

  // No not-found state: an id without an invoice, or a failed read, keeps showing "Loading…".
  if (!invoice) return <PreviewLoading />;
  const props: InvoiceTemplateProps | undefined = business ? { invoice, items, business, pageSize, accentColor } : undefined;
  return (
    <DocumentPreviewLayout
      backTo={`/invoices/${id}`}
      title={`Invoice ${invoice.number} · ${pageSize}`}
      saving={saving}
      onDownload={() => props && void download(invoice.number, <InvoicePdfDocument {...props} />)}
    >
      {props && <InvoicePreview {...props} />}
    </DocumentPreviewLayout>
  );
}
