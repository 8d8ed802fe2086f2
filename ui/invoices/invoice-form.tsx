import { FormField } from '@/components/form-field';
import { Input } from '@/components/input';
import { DocumentForm, initialDocumentHeader, type DocumentFormSetup } from '@/documents/editor/document-form';
import { addDays, dueDateAfterTerms, toIsoDate, unusableTermsText, usualTermsDays } from '@/data/dates';
import { useInvoiceForEdit, useNextInvoiceNumber, type InvoiceEditData, type NextDocumentNumber } from './invoice-data';
import { invoiceStatuses } from './invoice-status';
import {
  invoiceCreateDefaults,
  invoiceHeaderColumns,
  useCreateInvoice,
  useUpdateInvoice,
  type InvoiceHeaderValues,
} from './invoice-writes';

const invoiceFormSetup: DocumentFormSetup<InvoiceHeaderValues, NextDocumentNumber, InvoiceEditData> = {
  noun: 'invoice',
  title: 'Invoice',
  path: '/invoices',
  notesPlaceholder: 'Notes to the customer…',
  termsPlaceholder: 'Payment terms, late fees…',
  headerFields: {
    numberLabel: 'Invoice #',
    statuses: invoiceStatuses,
    // The list's short form, lower case: the open list capitalises it.
    statusText: (status) => (status === 'partiallyPaid' ? 'Partial' : status),
    dueDate: { label: 'Due Date', name: 'due_date', id: 'due-date' },
    // The database refuses an invoice without one; a quote may have none.
    customerRequired: true,
    leadingFields: (form, idPrefix) => (
      <FormField label="Customer PO #" htmlFor={`${idPrefix}-po-number`}>
        <Input id={`${idPrefix}-po-number`} placeholder="Their PO ref" {...form.register('po_number')} />
      </FormField>
    ),
  },
  headerColumns: invoiceHeaderColumns,
  initialHeader: (now) => ({
    ...initialDocumentHeader(now),
    ...invoiceCreateDefaults,
    due_date: toIsoDate(addDays(now, usualTermsDays)),
  }),
  useProposal: () => useNextInvoiceNumber(true).data,
  // The due date follows the business's payment terms, where they give one.
  adoptProposal: (form, proposal) => form.setValue('due_date', dueDateAfterTerms(new Date(), proposal.terms).date),
  dueDateNote: (proposal) =>
    dueDateAfterTerms(new Date(), proposal.terms).byTerms ? '' : unusableTermsText(proposal.terms),
  useEditLoad: useInvoiceForEdit,
  pickStored: (load) => (load.invoice ? { row: load.invoice, lines: load.items } : null),
  useCreate: useCreateInvoice,
  useUpdate: useUpdateInvoice,
};

/** Creates an invoice under "invoices/new" and edits one under "invoices/:id/edit". */
export function InvoiceForm() {
  return <DocumentForm setup={invoiceFormSetup} />;
}
