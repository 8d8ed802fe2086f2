import { QuotePdfDocument } from '@/documents/pdf/quote-pdf-document';
import { DocumentPreviewScreen } from '@/documents/preview/document-preview-screen';
import { QuotePreview } from '@/documents/preview/quote-preview';
import { useQuoteDetail } from './quote-data';
import { toQuotePdfData } from './quote-pdf-data';

/** "/quotes/:id/preview": the quote as it will print, and "Download PDF". */
export function QuotePreviewPage() {
  return (
    <DocumentPreviewScreen
      noun="quote"
      useDetail={useQuoteDetail}
      document={(data) => data.quote}
      toPdfData={toQuotePdfData}
      templateProps={(shared, quote) => ({ ...shared, quote })}
      Preview={QuotePreview}
      Pdf={QuotePdfDocument}
    />
  );
}
