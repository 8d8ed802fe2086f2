import { CopyIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Controller, useWatch, type UseFormReturn } from 'react-hook-form';
import { Button } from '@/components/button';
import { FormSelect } from '@/components/form-select';
import { Input } from '@/components/input';
import { Label } from '@/components/label';
import { mergeClassNames } from '@/components/merge-class-names';
import { SectionCard } from '@/components/section-card';
import { SelectItem } from '@/components/select';
import { Textarea } from '@/components/textarea';
import { addressLabels, computedDisplayName } from './contact-display';
import { billingColumns, shippingColumns, type ContactFormValues } from './contact-form-values';

type Form = UseFormReturn<ContactFormValues>;
type TextColumn = {
  [Column in keyof ContactFormValues]: ContactFormValues[Column] extends string ? Column : never;
}[keyof ContactFormValues];

const labelClassNames = 'text-[11px] uppercase tracking-wider text-muted-foreground';
const columnSpans = { 1: '', 2: 'col-span-2', 4: 'col-span-4' } as const;

function Field({
  name,
  label,
  span = 1,
  children,
}: {
  name: string;
  label: string;
  span?: keyof typeof columnSpans;
  children: ReactNode;
}) {
  return (
    <div className={mergeClassNames('flex flex-col gap-1.5', columnSpans[span])}>
      <Label htmlFor={`contact-${name}`} className={labelClassNames}>
        {label}
      </Label>
      {children}
    </div>
  );
}

function TextField({
  form,
  name,
  label,
  span,
  type = 'text',
  placeholder,
  onChange,
}: {
  form: Form;
  name: TextColumn;
  label: string;
  span?: keyof typeof columnSpans;
  type?: 'text' | 'email';
  placeholder?: string;
  onChange?: () => void;
}) {
  return (
    <Field name={name} label={label} span={span}>
      <Input
        id={`contact-${name}`}
        type={type}
        placeholder={placeholder}
        className="h-8"
        {...form.register(name, { onChange })}
      />
    </Field>
  );
}

function AddressFields({ form, columns }: { form: Form; columns: typeof billingColumns | typeof shippingColumns }) {
  return columns.map((name, index) => (
    <TextField key={name} form={form} name={name} label={addressLabels[index]} span={index < 2 ? 4 : 1} />
  ));
}

export function IdentitySection({ form }: { form: Form }) {
  // Any change of the three names replaces the display name with the computed one, when there is one.
  const followNames = () => {
    const name = computedDisplayName(form.getValues());
    if (name) form.setValue('display_name', name);
  };
  return (
    <SectionCard title="Contact Identity" columns={3}>
      <Field name="role" label="Role">
        <FormSelect control={form.control} name="role" id="contact-role">
          <SelectItem value="client">Client (Customer)</SelectItem>
          <SelectItem value="supplier">Supplier</SelectItem>
          <SelectItem value="both">Both</SelectItem>
        </FormSelect>
      </Field>
      <TextField form={form} name="display_name" label="Display Name" placeholder="Auto-generated" />
      <TextField form={form} name="company_name" label="Company Name" onChange={followNames} />
      <TextField form={form} name="first_name" label="First Name" onChange={followNames} />
      <TextField form={form} name="last_name" label="Last Name" onChange={followNames} />
      <TextField form={form} name="reference_code" label="Their Account No." placeholder="Their ref for you" />
    </SectionCard>
  );
}

export function DetailsSection({ form }: { form: Form }) {
  return (
    <SectionCard title="Contact Details">
      <TextField form={form} name="email" label="Email" type="email" span={2} />
      <TextField form={form} name="phone" label="Phone" />
      <TextField form={form} name="mobile" label="Mobile" />
      <TextField form={form} name="website" label="Website" span={2} />
      <TextField form={form} name="vat_number" label="VAT Number" />
      <TextField form={form} name="tags" label="Tags" placeholder="vip, monthly" />
    </SectionCard>
  );
}

export function FinancialSection({ form }: { form: Form }) {
  return (
    <SectionCard title="Financial Defaults">
      <Field name="payment_terms_days" label="Payment Terms">
        <Input
          id="contact-payment_terms_days"
          type="number"
          step={1}
          className="h-8"
          {...form.register('payment_terms_days', { valueAsNumber: true })}
        />
      </Field>
    </SectionCard>
  );
}

export function BillingSection({ form }: { form: Form }) {
  return (
    <SectionCard title="Billing Address">
      <AddressFields form={form} columns={billingColumns} />
    </SectionCard>
  );
}

export function ShippingSection({ form }: { form: Form }) {
  const sameAsBilling = useWatch({ control: form.control, name: 'shipping_same_as_billing' }) === 1;
  // Hidden shipping fields keep their values, so copying into them works either way.
  const copyFromBilling = () =>
    billingColumns.forEach((column, index) => form.setValue(shippingColumns[index], form.getValues(column)));
  const tools = (
    <div className="flex items-center gap-4 normal-case tracking-normal">
      <Button type="button" variant="ghost" size="xs" onClick={copyFromBilling}>
        <CopyIcon />
        Copy from billing
      </Button>
      <Controller
        control={form.control}
        name="shipping_same_as_billing"
        render={({ field }) => (
          <label className="flex items-center gap-1.5 text-xs font-medium text-foreground">
            <input
              type="checkbox"
              className="size-3.5 accent-primary"
              checked={field.value === 1}
              onChange={(event) => field.onChange(event.target.checked ? 1 : 0)}
            />
            Same as billing
          </label>
        )}
      />
    </div>
  );
  return (
    <SectionCard title="Shipping Address" tools={tools}>
      {sameAsBilling ? null : <AddressFields form={form} columns={shippingColumns} />}
    </SectionCard>
  );
}

export function NotesSection({ form }: { form: Form }) {
  return (
    <SectionCard title="Notes" columns={4}>
      <div className="col-span-4">
        <Textarea
          aria-label="Notes"
          className="min-h-24"
          placeholder="Internal notes about this contact…"
          {...form.register('notes')}
        />
      </div>
    </SectionCard>
  );
}
