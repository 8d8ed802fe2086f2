import { ArrowLeftIcon, CircleCheckIcon, EyeIcon, SquarePenIcon, Trash2Icon } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { toast } from 'sonner';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import type { InvoiceStatus } from '@/data/records';
import { DocumentFigures } from '@/documents/document-figures';
import { DocumentLinesTable } from '@/documents/document-lines-table';
import { DocumentNotes } from '@/documents/document-notes';
import { formatShortDate } from '@/documents/format-short-date';
import { InfoField } from '@/documents/info-field';
import { calculateDocumentTotals, toDisplayLineItems } from '@/documents/line-items';
import { useInvoiceDetail, type InvoiceWithContact } from './invoice-data';
import { MarkPaidDialog, VoidDialog } from './invoice-detail-dialogs';
import { invoiceStatusLabel, invoiceStatusVariant } from './invoice-status';
import { useMarkInvoicePaid, useVoidInvoice, voidRefusal } from './invoice-writes';

function CentredNote({ text }: { text: string }) {
  return <p className="py-20 text-center text-sm text-muted-foreground">{text}</p>;
}

export function InvoiceDetailPage() {
  const { id = '' } = useParams();
  const detail = useInvoiceDetail(id);
  const lineItems = detail.data?.lineItems;
  const items = useMemo(() => toDisplayLineItems(lineItems ?? []), [lineItems]);
  const inv = detail.data?.inv;
  if (detail.isPending) return <CentredNote text="Loading…" />;
  if (!inv) return <CentredNote text="Invoice not found" />;
  const totals = calculateDocumentTotals(items, inv.discount_percent);
  return (
    <div data-slot="invoice-detail" className="mx-auto flex h-full min-h-0 w-full max-w-6xl flex-col overflow-hidden rounded-lg border">
      <InvoiceTopBar inv={inv} refresh={() => void detail.refetch()} />
      <InvoiceHeaderFields inv={inv} />
      <DocumentLinesTable items={items} currency={inv.currency} />
      <div className="flex items-start justify-between gap-8 border-t bg-card px-4 py-4">
        <DocumentNotes notes={inv.notes} terms={inv.terms_and_conditions} />
        <DocumentFigures totals={totals} discountPercent={inv.discount_percent} currency={inv.currency} totalLabel="Total Due" />
      </div>
    </div>
  );
}

const offersMarkPaid = (status: InvoiceStatus) => status !== 'void' && status !== 'paid';
const offersEdit = (status: InvoiceStatus) => status !== 'void';
const offersVoid = (status: InvoiceStatus) => status !== 'void' && status !== 'paid' && status !== 'partiallyPaid';

function InvoiceTopBar({ inv, refresh }: { inv: InvoiceWithContact; refresh(): void }) {
  const navigate = useNavigate();
  const markPaid = useMarkInvoicePaid();
  const voidInvoice = useVoidInvoice();
  const [asking, setAsking] = useState<'mark-paid' | 'void' | null>(null);
  const dialogProps = (which: 'mark-paid' | 'void') => ({
    open: asking === which,
    onOpenChange: (open: boolean) => setAsking(open ? which : null),
  });

  const confirmMarkPaid = () =>
    markPaid.mutate(inv.id, {
      onSuccess: () => toast.success('Invoice marked as paid'),
      onError: (failure) => {
        console.error('Mark paid failed:', failure);
        toast.error('Failed to mark invoice as paid');
      },
    });
  const confirmVoid = () =>
    voidInvoice.mutate(inv.id, {
      onSuccess: () => toast.success('Invoice voided'),
      onError: (failure) => {
        console.error('Void failed:', failure);
        // The refusal means the invoice was paid meanwhile: say so, and show its current state.
        const refused = failure instanceof Error && failure.message === voidRefusal;
        toast.error(refused ? voidRefusal : 'Failed to void invoice');
        refresh();
      },
    });

  return (
    <div className="flex items-center justify-between gap-3 border-b bg-card px-4 py-2">
      <Button variant="ghost" size="sm" className="text-muted-foreground" onClick={() => navigate('/invoices')}>
        <ArrowLeftIcon />
        Invoices
      </Button>
      <div className="flex items-center gap-2">
        <Badge variant={invoiceStatusVariant(inv.status)} className="h-5 text-[10px]">
          {invoiceStatusLabel(inv.status)}
        </Badge>
        <Button variant="outline" size="sm" onClick={() => navigate(`/invoices/${inv.id}/preview`)}>
          <EyeIcon />
          Preview
        </Button>
        {offersMarkPaid(inv.status) && (
          <Button size="sm" disabled={markPaid.isPending} onClick={() => setAsking('mark-paid')}>
            <CircleCheckIcon />
            Mark Paid
          </Button>
        )}
        {offersEdit(inv.status) && (
          <Button variant="outline" size="sm" onClick={() => navigate(`/invoices/${inv.id}/edit`)}>
            <SquarePenIcon />
            Edit
          </Button>
        )}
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
      </div>
      <MarkPaidDialog {...dialogProps('mark-paid')} onConfirm={confirmMarkPaid} />
      <VoidDialog number={inv.number} {...dialogProps('void')} onConfirm={confirmVoid} />
    </div>
  );
}

function InvoiceHeaderFields({ inv }: { inv: InvoiceWithContact }) {
  return (
    <div className="grid grid-cols-[auto_1fr_auto_auto_auto] gap-x-8 gap-y-1 border-b bg-card px-4 py-3">
      <InfoField label="Invoice #" value={inv.number} />
      <InfoField label="Customer" value={inv.contact_name} />
      <InfoField label="Issued" value={inv.issue_date} />
      <InfoField label="Due" value={inv.due_date} />
      <InfoField label="Paid" value={formatShortDate(inv.paid_at)} highlight />
      {(inv.po_number || inv.reference) && (
        <>
          <div />
          <div className="col-span-4 flex gap-8">
            <InfoField label="Customer PO" value={inv.po_number} />
            <InfoField label="Reference" value={inv.reference} />
          </div>
        </>
      )}
    </div>
  );
}
