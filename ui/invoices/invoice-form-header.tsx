import { Controller, type UseFormReturn } from 'react-hook-form';
import { FormField } from '@/components/form-field';
import { Input } from '@/components/input';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { ContactPicker } from '@/contacts/contact-picker';
import type { InvoiceStatus } from '@/data/records';
import type { InvoiceHeaderValues } from './invoice-writes';

export const invoiceStatuses: readonly InvoiceStatus[] = ['draft', 'sent', 'partiallyPaid', 'paid', 'overdue', 'void'];

/** The number, customer, status, dates and references of the invoice being edited. */
export function InvoiceFormHeader({ form }: { form: UseFormReturn<InvoiceHeaderValues> }) {
  const { control, register } = form;
  return (
    <div data-slot="invoice-form-header" className="flex flex-col gap-2 border-b bg-card px-6 py-4">
      <div className="grid grid-cols-[120px_1fr_120px_120px_120px] items-end gap-3">
        <FormField label="Invoice #" htmlFor="invoice-number">
          <Input id="invoice-number" className="font-mono" {...register('number')} />
        </FormField>
        <FormField label="Customer">
          <Controller
            control={control}
            name="contact_id"
            render={({ field }) => <ContactPicker role="client" value={field.value} onChange={field.onChange} />}
          />
        </FormField>
        <FormField label="Status">
          <Controller
            control={control}
            name="status"
            render={({ field }) => (
              <Select value={field.value} onValueChange={field.onChange}>
                <SelectTrigger aria-label="Status" className="w-full">
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  {invoiceStatuses.map((status) => (
                    <SelectItem key={status} value={status} className="capitalize">
                      {status === 'partiallyPaid' ? 'Partial' : status}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            )}
          />
        </FormField>
        <FormField label="Issue Date" htmlFor="invoice-issue-date">
          <Input id="invoice-issue-date" type="date" {...register('issue_date')} />
        </FormField>
        <FormField label="Due Date" htmlFor="invoice-due-date">
          <Input id="invoice-due-date" type="date" {...register('due_date')} />
        </FormField>
      </div>
      <div className="grid grid-cols-[200px_200px_200px] gap-3">
        <FormField label="Customer PO #" htmlFor="invoice-po-number">
          <Input id="invoice-po-number" placeholder="Their PO ref" {...register('po_number')} />
        </FormField>
        <FormField label="Your Reference" htmlFor="invoice-reference">
          <Input id="invoice-reference" placeholder="Internal ref" {...register('reference')} />
        </FormField>
        <FormField label="Discount Label" htmlFor="invoice-discount-label">
          <Input id="invoice-discount-label" {...register('discount_label')} />
        </FormField>
      </div>
    </div>
  );
}
