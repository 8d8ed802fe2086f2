import { FileTextIcon } from 'lucide-react';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { QuestionDialog } from '@/components/question-dialog';
import { capitalised } from '@/data/capitalised';
import { DocumentDetail, DocumentPageButton } from '@/documents/screens/document-detail';
import { useConvertQuoteToInvoice } from './quote-conversion';
import { useQuoteDetail } from './quote-data';
import type { QuoteWithContact } from './quote-pdf-data';
import { offersConversion, quoteStatusVariant } from './quote-status';

export function QuoteDetailPage() {
  return (
    <DocumentDetail
      noun="quote"
      useDetail={useQuoteDetail}
      document={(data) => data.quote}
      view={(quote) => ({
        badge: { variant: quoteStatusVariant(quote.status), label: capitalised(quote.status) },
        actions: <QuoteActions quote={quote} />,
        dueDate: { label: 'Valid Until', value: quote.expiry_date },
        secondRow: [{ label: 'Reference', value: quote.reference }],
      })}
    />
  );
}

function QuoteActions({ quote }: { quote: QuoteWithContact }) {
  const navigate = useNavigate();
  const convert = useConvertQuoteToInvoice();
  const [asking, setAsking] = useState(false);
  const documentPath = `/quotes/${quote.id}`;

  const confirmConversion = () =>
    convert.mutate(quote.id, {
      onSuccess: ({ invoiceId, dueDateNote }) => {
        if (dueDateNote === undefined) toast.success('Invoice created from quote');
        else toast.success('Invoice created from quote', { description: dueDateNote });
        navigate(`/invoices/${invoiceId}`);
      },
      onError: (failure) => {
        console.error('Quote conversion failed:', failure);
        toast.error('Failed to convert quote');
      },
    });

  return (
    <>
      {offersConversion(quote.status) && (
        // Disabled while a conversion runs, so one quote never becomes two invoices.
        <Button size="sm" disabled={convert.isPending} onClick={() => setAsking(true)}>
          <FileTextIcon />
          Convert to Invoice
        </Button>
      )}
      <DocumentPageButton documentPath={documentPath} page="preview" />
      <DocumentPageButton documentPath={documentPath} page="edit" />
      <QuestionDialog
        question="Convert this quote to an invoice?"
        confirmLabel="Convert to Invoice"
        open={asking}
        onOpenChange={setAsking}
        onConfirm={confirmConversion}
      />
    </>
  );
}
