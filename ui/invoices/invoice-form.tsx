import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from 'lucide-react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useForm, type UseFormReturn } from 'react-hook-form';
import { useNavigate, useParams } from 'react-router';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { Textarea } from '@/components/textarea';
import { useEditorRecord } from '@/data/editor-record';
import type { Invoice } from '@/data/records';
import { addDays, toIsoDate } from './dates';
import { FormField } from './form-field';
import { useInvoiceForEdit, useNextInvoiceNumber } from './invoice-data';
import { InvoiceFiguresPanel } from './invoice-figures-panel';
import { InvoiceFormHeader } from './invoice-form-header';
import { useCreateInvoice, useUpdateInvoice, type InvoiceHeaderValues } from './invoice-writes';
import { LineItemsEditor } from './line-items-editor';
import { newLineItem, toEditableLineItems, toLineValues, type EditableLineItem, type LineValues } from './line-items';

/** Creates an invoice under "invoices/new" and edits one under "invoices/:id/edit". */
export function InvoiceForm() {
  const { id } = useParams();
  // Keyed by id, so another invoice's editor never starts from this one's input.
  return id === undefined ? <NewInvoiceForm /> : <EditInvoiceForm key={id} id={id} />;
}

function initialHeader(): InvoiceHeaderValues {
  const now = new Date();
  return {
    number: '',
    status: 'draft',
    issue_date: toIsoDate(now),
    due_date: toIsoDate(addDays(now, 30)),
    contact_id: null,
    currency: 'ZAR',
    exchange_rate: 1,
    discount_percent: 0,
    discount_label: 'Discount',
    notes: '',
    terms_and_conditions: '',
    po_number: '',
    reference: '',
  };
}

function storedHeader(inv: Invoice): InvoiceHeaderValues {
  return {
    number: inv.number,
    status: inv.status,
    issue_date: inv.issue_date,
    due_date: inv.due_date,
    contact_id: inv.contact_id,
    currency: inv.currency,
    exchange_rate: inv.exchange_rate,
    discount_percent: inv.discount_percent,
    discount_label: inv.discount_label,
    notes: inv.notes,
    terms_and_conditions: inv.terms_and_conditions,
    po_number: inv.po_number,
    reference: inv.reference,
  };
}

function NewInvoiceForm() {
  const form = useForm<InvoiceHeaderValues>({ defaultValues: initialHeader() });
  const [lines, setLines] = useState<EditableLineItem[]>([]);
  const proposal = useNextInvoiceNumber(true).data;
  const create = useCreateInvoice();
  const { saving, save } = useInvoiceSave('Invoice created', (header, values) =>
    // Every invoice created here uses up a number, whatever number it was given.
    create.mutateAsync({ header, lines: values, advanceCounter: true }),
  );

  useEffect(() => {
    if (!proposal) return;
    form.setValue('number', proposal.number);
    form.setValue('due_date', toIsoDate(addDays(new Date(), proposal.terms)));
    form.setValue('currency', proposal.currency);
    setLines((current) => (current.length > 0 ? current : [{ ...newLineItem(), tax_rate: proposal.tax }]));
  }, [proposal, form]);

  return (
    <InvoiceFormView
      form={form}
      lines={lines}
      onLinesChange={setLines}
      caption="New Invoice"
      submitLabel="Create Invoice"
      canSave={!saving}
      saving={saving}
      onSave={(header) => save(header, lines)}
    />
  );
}

function EditInvoiceForm({ id }: { id: string }) {
  const form = useForm<InvoiceHeaderValues>({ defaultValues: initialHeader() });
  const [lines, setLines] = useState<EditableLineItem[]>([]);
  const [filled, setFilled] = useState(false);
  const stored = useEditorRecord(id, useInvoiceForEdit(id), (data) => (data.inv ? { inv: data.inv, items: data.items } : null));
  const update = useUpdateInvoice();
  const { saving, save } = useInvoiceSave('Invoice updated', async (header, values) => {
    await update.mutateAsync({ id, header, lines: values });
    return id;
  });
  const number = form.watch('number');
  const record = stored.status === 'loaded' ? stored.record : undefined;

  // The stored invoice fills the form once; later re-reads never overwrite what was typed.
  useEffect(() => {
    if (!record) return;
    form.reset(storedHeader(record.inv));
    setLines(toEditableLineItems(record.items, 15));
    setFilled(true);
  }, [record, form]);

  if (stored.status === 'missing' || stored.status === 'failed') {
    return (
      <div data-slot="invoice-not-found" className={frameClassName}>
        <InvoiceTopBar caption="" />
        <p className="px-6 py-8 text-sm text-muted-foreground">
          {stored.status === 'missing' ? 'Invoice not found' : `The invoice could not be loaded: ${String(stored.error)}`}
        </p>
      </div>
    );
  }
  return (
    <InvoiceFormView
      form={form}
      lines={lines}
      onLinesChange={setLines}
      caption={`Edit ${number}`}
      submitLabel="Save Changes"
      canSave={filled && !saving}
      saving={saving}
      onSave={(header) => save(header, lines)}
    />
  );
}

type PersistInvoice = (header: InvoiceHeaderValues, lines: LineValues[]) => Promise<string>;

/** One save at a time; success opens the invoice, failure keeps every input as entered. */
function useInvoiceSave(successText: string, persist: PersistInvoice) {
  const navigate = useNavigate();
  const [saving, setSaving] = useState(false);
  // Enter in a text field can submit again before the disabled button has been drawn.
  const running = useRef(false);
  const save = async (header: InvoiceHeaderValues, lines: readonly EditableLineItem[]) => {
    if (running.current) return;
    running.current = true;
    setSaving(true);
    try {
      const id = await persist(header, toLineValues(lines));
      toast.success(successText);
      navigate(`/invoices/${id}`);
    } catch (failure) {
      console.error('Failed to save invoice:', failure);
      toast.error('Failed to save invoice');
    } finally {
      running.current = false;
      setSaving(false);
    }
  };
  return { saving, save };
}

interface InvoiceFormViewProps {
  form: UseFormReturn<InvoiceHeaderValues>;
  lines: EditableLineItem[];
  onLinesChange(lines: EditableLineItem[]): void;
  caption: string;
  submitLabel: string;
  canSave: boolean;
  saving: boolean;
  onSave(header: InvoiceHeaderValues): Promise<void>;
}

function InvoiceFormView({ form, lines, onLinesChange, caption, submitLabel, canSave, saving, onSave }: InvoiceFormViewProps) {
  const discountPercent = form.watch('discount_percent');
  const currency = form.watch('currency') || 'ZAR';
  return (
    <form
      data-slot="invoice-form"
      className={frameClassName}
      // Enter in a text field submits even while the button is disabled in some engines.
      onSubmit={form.handleSubmit((header) => (canSave ? onSave(header) : undefined))}
    >
      <InvoiceTopBar caption={caption}>
        <Button type="submit" size="sm" disabled={!canSave}>
          {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
          {submitLabel}
        </Button>
      </InvoiceTopBar>
      <InvoiceFormHeader form={form} />
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">
        <LineItemsEditor
          items={lines}
          onChange={onLinesChange}
          docDiscountPercent={discountPercent}
          onDocDiscountChange={(percent) => form.setValue('discount_percent', percent, { shouldDirty: true })}
          currency={currency}
        />
      </div>
      <div className="flex items-end justify-between gap-6 border-t bg-card px-6 py-4">
        <div className="grid max-w-xl flex-1 grid-cols-2 gap-3">
          <FormField label="Notes" htmlFor="invoice-notes">
            <Textarea
              id="invoice-notes"
              placeholder="Notes to the customer…"
              className="min-h-16 resize-none"
              {...form.register('notes')}
            />
          </FormField>
          <FormField label="Terms & Conditions" htmlFor="invoice-terms">
            <Textarea
              id="invoice-terms"
              placeholder="Payment terms, late fees…"
              className="min-h-16 resize-none"
              {...form.register('terms_and_conditions')}
            />
          </FormField>
        </div>
        <InvoiceFiguresPanel items={lines} discountPercent={discountPercent} currency={currency} />
      </div>
    </form>
  );
}

// The editor fills the content area's height, at most 72rem wide and centred.
const frameClassName = 'mx-auto flex h-full w-full max-w-6xl flex-col overflow-hidden rounded-md border';

function InvoiceTopBar({ caption, children }: { caption: string; children?: ReactNode }) {
  const navigate = useNavigate();
  return (
    <div className="flex items-center justify-between gap-4 border-b bg-card px-4 py-2">
      <Button type="button" variant="ghost" size="sm" className="text-muted-foreground" onClick={() => navigate(-1)}>
        <ArrowLeftIcon />
        Back
      </Button>
      <div className="flex items-center gap-3">
        <span data-slot="invoice-form-caption" className="text-sm text-muted-foreground">
          {caption}
        </span>
        {children}
      </div>
    </div>
  );
}
