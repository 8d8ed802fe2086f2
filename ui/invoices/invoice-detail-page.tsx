import { ArrowLeftIcon, CircleCheckIcon, EyeIcon, SquarePenIcon, Trash2Icon } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { toast } from 'sonner';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { formatCurrency } from '@/data/money';
import type { InvoiceStatus } from '@/data/records';
import { DiscountAmount, FigureRow } from './document-figures';
import { formatShortDate } from './format-short-date';
import { InfoField } from './info-field';
import { useInvoiceDetail, type InvoiceWithContact } from './invoice-data';
import { MarkPaidDialog, VoidDialog } from './invoice-detail-dialogs';
import { InvoiceDetailLines } from './invoice-detail-lines';
import { invoiceStatusLabel, invoiceStatusVariant } from './invoice-status';
import { useMarkInvoicePaid, useVoidInvoice, voidRefusal } from './invoice-writes';
import { calculateDocumentTotals, toDisplayLineItems, type DocumentTotals } from './line-items';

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
      <InvoiceDetailLines items={items} currency={inv.currency} />
      <div className="flex items-start justify-between gap-8 border-t bg-card px-4 py-4">
        <InvoiceNotes inv={inv} />
        <InvoiceFigures totals={totals} discountPercent={inv.discount_percent} currency={inv.currency} />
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

function InvoiceNotes({ inv }: { inv: InvoiceWithContact }) {
  const blocks = [
    { label: 'Notes', text: inv.notes },
    { label: 'Terms', text: inv.terms_and_conditions },
  ].filter(({ text }) => text);
  return (
    <div className="flex max-w-lg gap-8 text-sm text-muted-foreground">
      {blocks.map(({ label, text }) => (
        <div key={label} data-slot="invoice-note" data-label={label}>
          <div className="mb-1 text-xs font-semibold uppercase">{label}</div>
          <p className="whitespace-pre-wrap">{text}</p>
        </div>
      ))}
    </div>
  );
}

interface InvoiceFiguresProps {
  totals: DocumentTotals;
  discountPercent: number;
  currency: string;
}

function InvoiceFigures({ totals, discountPercent, currency }: InvoiceFiguresProps) {
  const money = (amount: number) => formatCurrency(amount, currency);
  return (
    <div data-slot="invoice-figures" className="w-72 shrink-0 overflow-hidden rounded-md border text-sm">
      <FigureRow label="Subtotal (excl. VAT)">{money(totals.subtotal)}</FigureRow>
      <FigureRow label={`Discount (${discountPercent}%)`}>
        <DiscountAmount amount={totals.docDiscount} currency={currency} />
      </FigureRow>
      <FigureRow label="Taxable Amount">{money(totals.taxableAmount)}</FigureRow>
      <FigureRow label="VAT">{money(totals.taxTotal)}</FigureRow>
      <FigureRow label="Total Due" className="text-base font-bold">
        {money(totals.total)}
      </FigureRow>
    </div>
  );
}
