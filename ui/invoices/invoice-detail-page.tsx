import { CircleCheckIcon, Trash2Icon } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import type { InvoiceStatus } from '@/data/records';
import { formatShortDate } from '@/documents/lines/format-short-date';
import { DocumentDetail, DocumentPageButton } from '@/documents/screens/document-detail';
import { useInvoiceDetail } from './invoice-data';
import type { InvoiceWithContact } from './invoice-pdf-data';
import { MarkPaidDialog, VoidDialog } from './invoice-detail-dialogs';
import { invoiceStatusLabel, invoiceStatusVariant } from './invoice-status';
import { useMarkInvoicePaid, useVoidInvoice, voidRefusal } from './invoice-writes';

export function InvoiceDetailPage() {
  return (
    <DocumentDetail
      noun="invoice"
      useDetail={useInvoiceDetail}
      document={(data) => data.invoice}
      view={(invoice, refresh) => ({
        badge: { variant: invoiceStatusVariant(invoice.status), label: invoiceStatusLabel(invoice.status) },
        actions: <InvoiceActions invoice={invoice} refresh={refresh} />,
        dueDate: { label: 'Due', value: invoice.due_date },
        moreFields: [{ label: 'Paid', value: formatShortDate(invoice.paid_at), highlight: true }],
        secondRow: [
          { label: 'Customer PO', value: invoice.po_number },
          { label: 'Reference', value: invoice.reference },
        ],
        totalLabel: 'Total Due',
      })}
    />
  );
}

const offersMarkPaid = (status: InvoiceStatus) => status !== 'void' && status !== 'paid';
const offersEdit = (status: InvoiceStatus) => status !== 'void';
const offersVoid = (status: InvoiceStatus) => status !== 'void' && status !== 'paid' && status !== 'partiallyPaid';

function InvoiceActions({ invoice, refresh }: { invoice: InvoiceWithContact; refresh(): void }) {
  const markPaid = useMarkInvoicePaid();
  const voidInvoice = useVoidInvoice();
  const [asking, setAsking] = useState<'mark-paid' | 'void' | null>(null);
  const dialogProps = (which: 'mark-paid' | 'void') => ({
    open: asking === which,
    onOpenChange: (open: boolean) => setAsking(open ? which : null),
  });
  const documentPath = `/invoices/${invoice.id}`;

  // A failed action says why, and the screen reads the invoice again to show its current state
  // (the void refusal means it was paid meanwhile).
  const failed = (action: string, title: string) => (failure: unknown) => {
    console.error(`${action} failed:`, failure);
    const reason = failure instanceof Error ? failure.message : String(failure);
    if (reason === voidRefusal) toast.error(voidRefusal);
    else toast.error(title, { description: reason });
    refresh();
  };
  const confirmMarkPaid = () =>
    markPaid.mutate(invoice.id, {
      onSuccess: () => toast.success('Invoice marked as paid'),
      onError: failed('Mark paid', 'Failed to mark invoice as paid'),
    });
  const confirmVoid = () =>
    voidInvoice.mutate(invoice.id, {
      onSuccess: () => toast.success('Invoice voided'),
      onError: failed('Void', 'Failed to void invoice'),
    });

  return (
    <>
      <DocumentPageButton documentPath={documentPath} page="preview" />
      {offersMarkPaid(invoice.status) && (
        <Button size="sm" disabled={markPaid.isPending} onClick={() => setAsking('mark-paid')}>
          <CircleCheckIcon />
          Mark Paid
        </Button>
      )}
      {offersEdit(invoice.status) && <DocumentPageButton documentPath={documentPath} page="edit" />}
      {offersVoid(invoice.status) && (
        <Button
          variant="outline"
          size="sm"
          className="text-destructive"
          disabled={voidInvoice.isPending}
          onClick={() => setAsking('void')}
        >
          <Trash2Icon />
          Void
        </Button>
      )}
      <MarkPaidDialog {...dialogProps('mark-paid')} onConfirm={confirmMarkPaid} />
      <VoidDialog number={invoice.number} {...dialogProps('void')} onConfirm={confirmVoid} />
    </>
  );
}
