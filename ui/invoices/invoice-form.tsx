import { useEffect, useState } from 'react';
import { useForm } from 'react-hook-form';
import { useParams } from 'react-router';
import { useEditorRecord } from '@/data/editor-record';
import type { Invoice } from '@/data/records';
import { addDays, toIsoDate } from '@/documents/dates';
import { DocumentEditor, DocumentUnavailable, type DocumentEditorProps } from '@/documents/document-editor';
import { newLineItem, toEditableLineItems, type EditableLineItem } from '@/documents/line-items';
import { useDocumentSave } from '@/documents/use-document-save';
import { useInvoiceForEdit, useNextInvoiceNumber } from './invoice-data';
import { InvoiceFormHeader } from './invoice-form-header';
import { useCreateInvoice, useUpdateInvoice, type InvoiceHeaderValues } from './invoice-writes';

/** Creates an invoice under "invoices/new" and edits one under "invoices/:id/edit". */
export function InvoiceForm() {
  const { id } = useParams();
  // Keyed by id, so another invoice's editor never starts from this one's input.
  return id === undefined ? <NewInvoiceForm /> : <EditInvoiceForm key={id} id={id} />;
}

const savedTexts = (success: string) => ({ success, failure: 'Failed to save invoice', path: '/invoices' });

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
  const { saving, save } = useDocumentSave<InvoiceHeaderValues>(savedTexts('Invoice created'), (header, values) =>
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
  const { saving, save } = useDocumentSave<InvoiceHeaderValues>(savedTexts('Invoice updated'), async (header, values) => {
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
    return <DocumentUnavailable record={stored} notFoundText="Invoice not found" noun="invoice" />;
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

type InvoiceFormViewProps = Omit<
  DocumentEditorProps<InvoiceHeaderValues>,
  'slot' | 'idPrefix' | 'notesPlaceholder' | 'termsPlaceholder' | 'header'
>;

function InvoiceFormView(props: InvoiceFormViewProps) {
  return (
    <DocumentEditor
      {...props}
      slot="invoice-form"
      idPrefix="invoice"
      notesPlaceholder="Notes to the customer…"
      termsPlaceholder="Payment terms, late fees…"
      header={<InvoiceFormHeader form={props.form} />}
    />
  );
}
