import { useQuoteDetail } from '@/quotes/quote-data';
import { toQuotePdfData } from '@/quotes/quote-pdf-data';
import { DocumentPreviewScreen } from './document-preview-screen';
import { QuotePdfDocument } from './quote-pdf-document';
import { QuotePreview } from './quote-preview';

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
