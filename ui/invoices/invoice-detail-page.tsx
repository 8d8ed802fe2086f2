import { CircleCheckIcon, Trash2Icon } from 'lucide-react';
import { useState } from 'react';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import type { InvoiceStatus } from '@/data/records';
import { formatShortDate } from '@/documents/lines/format-short-date';
import { DocumentDetail, DocumentPageButton } from '@/documents/screens/document-detail';
import { useInvoiceDetail, type InvoiceWithContact } from './invoice-data';
import { MarkPaidDialog, VoidDialog } from './invoice-detail-dialogs';
import { invoiceStatusLabel, invoiceStatusVariant } from './invoice-status';
import { useMarkInvoicePaid, useVoidInvoice, voidRefusal } from './invoice-writes';

export function InvoiceDetailPage() {
  return (
    <DocumentDetail
      noun="invoice"
      useDetail={useInvoiceDetail}
      document={(data) => data.inv}
      view={(inv, refresh) => ({
        badge: { variant: invoiceStatusVariant(inv.status), label: invoiceStatusLabel(inv.status) },
        actions: <InvoiceActions inv={inv} refresh={refresh} />,
        dueDate: { label: 'Due', value: inv.due_date },
        moreFields: [{ label: 'Paid', value: formatShortDate(inv.paid_at), highlight: true }],
        secondRow: [
          { label: 'Customer PO', value: inv.po_number },
          { label: 'Reference', value: inv.reference },
        ],
        totalLabel: 'Total Due',
      })}
    />
  );
}

const offersMarkPaid = (status: InvoiceStatus) => status !== 'void' && status !== 'paid';
const offersEdit = (status: InvoiceStatus) => status !== 'void';
const offersVoid = (status: InvoiceStatus) => status !== 'void' && status !== 'paid' && status !== 'partiallyPaid';

function InvoiceActions({ inv, refresh }: { inv: InvoiceWithContact; refresh(): void }) {
  const markPaid = useMarkInvoicePaid();
  const voidInvoice = useVoidInvoice();
  const [asking, setAsking] = useState<'mark-paid' | 'void' | null>(null);
  const dialogProps = (which: 'mark-paid' | 'void') => ({
    open: asking === which,
    onOpenChange: (open: boolean) => setAsking(open ? which : null),
  });
  const documentPath = `/invoices/${inv.id}`;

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
    markPaid.mutate(inv.id, {
      onSuccess: () => toast.success('Invoice marked as paid'),
      onError: failed('Mark paid', 'Failed to mark invoice as paid'),
    });
  const confirmVoid = () =>
    voidInvoice.mutate(inv.id, {
      onSuccess: () => toast.success('Invoice voided'),
      onError: failed('Void', 'Failed to void invoice'),
    });

  return (
    <>
      <DocumentPageButton documentPath={documentPath} page="preview" />
      {offersMarkPaid(inv.status) && (
        <Button size="sm" disabled={markPaid.isPending} onClick={() => setAsking('mark-paid')}>
          <CircleCheckIcon />
          Mark Paid
        </Button>
      )}
      {offersEdit(inv.status) && <DocumentPageButton documentPath={documentPath} page="edit" />}
      {offersVoid(inv.status) && (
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
      <VoidDialog number={inv.number} {...dialogProps('void')} onConfirm={confirmVoid} />
    </>
  );
}
