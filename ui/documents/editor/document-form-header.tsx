import { memo, type ReactNode } from 'react';
import {
  Controller,
  useFormState,
  type FieldErrors,
  type FieldValues,
  type Path,
  type UseFormReturn,
} from 'react-hook-form';
import { ContactPicker } from '@/components/contact-picker';
import { FormField } from '@/components/form-field';
import { Input } from '@/components/input';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { ValidationMessage } from '@/components/validation-message';

/** The header fields of every document editor that this band edits. */
export interface DocumentHeaderFields {
  number: string;
  status: string;
  issue_date: string;
  contact_id: string | null;
  reference: string;
  discount_label: string;
}

export interface DocumentFormHeaderOptions<Header extends FieldValues> {
  /** "Invoice #". */
  numberLabel: string;
  /** The status choices, in order. */
  statuses: readonly string[];
  /** An option's text; the status value unless given. */
  statusText?(status: string): string;
  /** The second date: "Due Date" or "Valid Until", its field and the end of its input's id. */
  dueDate: { label: string; name: Path<Header>; id: string };
  /** Fields of the second row before "Your Reference". */
  leadingFields?(form: UseFormReturn<Header>, idPrefix: string): ReactNode;
  /** Whether a save without a customer is refused at the picker, before anything is sent. */
  customerRequired?: boolean;
}

export interface DocumentFormHeaderProps<Header extends FieldValues> extends DocumentFormHeaderOptions<Header> {
  form: UseFormReturn<Header>;
  /** Starts the inputs' ids: "invoice" gives "invoice-number". */
  idPrefix: string;
  /** What the form says beside the second date, '' for nothing. */
  dueDateNote?: string;
}

export const missingCustomerText = 'Choose a customer';

// The shared fields by name; every header type the band takes has them.
const field = <Header extends FieldValues>(name: keyof DocumentHeaderFields) => name as Path<Header>;

/**
 * The number, customer, status, dates and references of the document being edited. The form holds
 * their values, so a change of the lines has nothing to draw here.
 */
export const DocumentFormHeader = memo(function DocumentFormHeader<Header extends FieldValues>(
  props: DocumentFormHeaderProps<Header>,
) {
  const { form, idPrefix, statusText = (status: string) => status } = props;
  const { control, register } = form;
  const id = (name: string) => `${idPrefix}-${name}`;
  const customerMessageId = id('customer-message');
  return (
    <div data-slot="document-form-header" className="flex flex-col gap-2 border-b bg-card px-6 py-4">
      <div className="grid grid-cols-[120px_1fr_120px_120px_120px] items-end gap-3">
        <FormField label={props.numberLabel} htmlFor={id('number')}>
          <Input id={id('number')} className="font-mono" {...register(field<Header>('number'))} />
        </FormField>
        <FormField label="Customer">
          <Controller
            control={control}
            name={field<Header>('contact_id')}
            rules={{ validate: (chosen) => !props.customerRequired || Boolean(chosen) || missingCustomerText }}
            render={({ field: picked, fieldState }) => (
              <ContactPicker
                role="client"
                ref={picked.ref}
                value={picked.value}
                onChange={picked.onChange}
                aria-invalid={fieldState.invalid || undefined}
                aria-describedby={fieldState.invalid ? customerMessageId : undefined}
              />
            )}
          />
        </FormField>
        <FormField label="Status">
          <Controller
            control={control}
            name={field<Header>('status')}
            render={({ field: chosen }) => (
              <Select value={chosen.value} onValueChange={chosen.onChange}>
                <SelectTrigger aria-label="Status" className="w-full">
                  <SelectValue />
                </SelectTrigger>
                <SelectContent>
                  {props.statuses.map((status) => (
                    <SelectItem key={status} value={status} className="capitalize">
                      {statusText(status)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            )}
          />
        </FormField>
        <FormField label="Issue Date" htmlFor={id('issue-date')}>
          <Input id={id('issue-date')} type="date" {...register(field<Header>('issue_date'))} />
        </FormField>
        <FormField label={props.dueDate.label} htmlFor={id(props.dueDate.id)}>
          <Input id={id(props.dueDate.id)} type="date" {...register(props.dueDate.name)} />
        </FormField>
        <HeaderNotes form={form} customerMessageId={customerMessageId} dueDateNote={props.dueDateNote ?? ''} />
      </div>
      <div className="grid w-fit auto-cols-[200px] grid-flow-col gap-3">
        {props.leadingFields?.(form, idPrefix)}
        <FormField label="Your Reference" htmlFor={id('reference')}>
          <Input id={id('reference')} placeholder="Internal ref" {...register(field<Header>('reference'))} />
        </FormField>
        <FormField label="Discount Label" htmlFor={id('discount-label')}>
          <Input id={id('discount-label')} {...register(field<Header>('discount_label'))} />
        </FormField>
      </div>
    </div>
  );
}) as <Header extends FieldValues>(props: DocumentFormHeaderProps<Header>) => ReactNode;

/**
 * Under the first row, in the columns they speak of: a refused customer's message, and a note on
 * the second date. The first row's cells have no room of their own for them.
 */
function HeaderNotes<Header extends FieldValues>({
  form,
  customerMessageId,
  dueDateNote,
}: {
  form: UseFormReturn<Header>;
  customerMessageId: string;
  dueDateNote: string;
}) {
  const { errors } = useFormState({ control: form.control, name: field<Header>('contact_id') });
  const customerMessage = (errors as FieldErrors<DocumentHeaderFields>).contact_id?.message;
  return (
    <>
      {customerMessage ? (
        <ValidationMessage id={customerMessageId} className="col-start-2 self-start" message={customerMessage} />
      ) : null}
      {dueDateNote ? (
        <p
          data-slot="due-date-note"
          className="col-span-2 col-start-4 self-start text-right text-xs text-muted-foreground"
        >
          {dueDateNote}
        </p>
      ) : null}
    </>
  );
}
