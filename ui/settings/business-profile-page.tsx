import { useForm, type UseFormRegister } from 'react-hook-form';
import { toast } from 'sonner';
import { FormField } from '@/components/form-field';
import { Input } from '@/components/input';
import { mergeClassNames } from '@/components/merge-class-names';
import { businessProfileId, useBusinessProfile, useSaveBusinessProfile } from '@/data/business-profile';
import { longestPaymentTerms } from '@/data/dates';
import { useEditorRecord } from '@/data/editor-record';
import { currencies } from '@/data/money';
import type { BusinessProfile } from '@/data/records';
import { ChoiceField } from './choice-select';
import {
  SettingsFormFrame,
  SettingsLoader,
  SettingsNumberField,
  SettingsSection,
  useSettingsSave,
} from './settings-layout';

export function BusinessProfilePage() {
  // The form is built once from the first row; saving waits for it.
  const stored = useEditorRecord(businessProfileId, useBusinessProfile(), (row) => row);
  const profile = stored.status === 'loaded' ? stored.record : undefined;
  return profile ? <BusinessProfileForm profile={profile} /> : <SettingsLoader />;
}

type TextColumn = {
  [Column in keyof BusinessProfile]: BusinessProfile[Column] extends string ? Column : never;
}[keyof BusinessProfile];

interface TextField {
  label: string;
  column: TextColumn;
  type?: 'email';
  wide?: boolean;
  mono?: boolean;
}

const companyFields: TextField[] = [
  { label: 'Trading Name', column: 'name' },
  { label: 'Legal Name', column: 'legal_name' },
  { label: 'Registration No.', column: 'registration_number' },
  { label: 'Tax No. (VAT)', column: 'tax_number' },
  { label: 'Email', column: 'email', type: 'email' },
  { label: 'Phone', column: 'phone' },
  { label: 'Website', column: 'website', wide: true },
];

const addressFields: TextField[] = [
  { label: 'Street Address', column: 'address_line1', wide: true },
  { label: 'Address Line 2', column: 'address_line2', wide: true },
  { label: 'City', column: 'city' },
  { label: 'Province', column: 'province' },
  { label: 'Postal Code', column: 'postal_code' },
  { label: 'Country', column: 'country' },
];

const bankingFields: TextField[] = [
  { label: 'Bank Name', column: 'bank_name' },
  { label: 'Account Number', column: 'bank_account_number' },
  { label: 'Branch Code', column: 'bank_branch_code' },
  { label: 'Account Type', column: 'bank_account_type' },
];

const prefixFields: TextField[] = [
  { label: 'Invoice Prefix', column: 'invoice_prefix', mono: true },
  { label: 'Quote Prefix', column: 'quote_prefix', mono: true },
  { label: 'PO Prefix', column: 'purchase_order_prefix', mono: true },
];

const currencyChoices = currencies.map((currency) => ({
  value: currency.code,
  label: (
    <span>
      <span className="font-mono">{currency.symbol}</span> {currency.code} — {currency.name}
    </span>
  ),
}));

const fieldId = (column: string) => `business-${column}`;

/**
 * Edits the loaded row and saves it whole: the columns without a field (the footer notes, the terms,
 * the counters) go back as they were loaded, and the save leaves the counters as stored.
 */
function BusinessProfileForm({ profile }: { profile: BusinessProfile }) {
  const form = useForm<BusinessProfile>({ defaultValues: profile });
  const saveProfile = useSaveBusinessProfile();
  const { saving, run } = useSettingsSave(saveProfile.mutateAsync, 'Business profile saved', (error) => {
    console.error(error);
    toast.error('Failed to save profile');
  });
  const textFields = (fields: TextField[]) =>
    fields.map((field) => <ProfileTextField key={field.column} field={field} register={form.register} />);

  return (
    <SettingsFormFrame
      slot="business-profile-form"
      title="Business Profile"
      submitLabel="Save Changes"
      saving={saving}
      onSubmit={form.handleSubmit(run)}
    >
      <SettingsSection title="Company Details" gridClassName="grid-cols-2">
        {textFields(companyFields)}
      </SettingsSection>
      <SettingsSection title="Address" gridClassName="grid-cols-2">
        {textFields(addressFields)}
      </SettingsSection>
      <SettingsSection title="Banking Details" gridClassName="grid-cols-2">
        {textFields(bankingFields)}
      </SettingsSection>
      <SettingsSection title="Document Defaults" gridClassName="grid-cols-3">
        <ChoiceField
          label="Currency"
          id={fieldId('default_currency')}
          name="default_currency"
          control={form.control}
          choices={currencyChoices}
          fallback="ZAR"
          // Everything that starts a document in this currency reads an empty code as rand.
          emptyIsMissing
        />
        <SettingsNumberField
          label="Default Tax Rate (%)"
          id={fieldId('default_tax_rate')}
          step="0.01"
          registration={form.register('default_tax_rate', { valueAsNumber: true })}
        />
        <SettingsNumberField
          label="Payment Terms (days)"
          id={fieldId('payment_terms_days')}
          step="1"
          min={0}
          // Any whole number of days that gives a new invoice a due date.
          max={longestPaymentTerms(new Date())}
          registration={form.register('payment_terms_days', { valueAsNumber: true })}
        />
        {textFields(prefixFields)}
      </SettingsSection>
    </SettingsFormFrame>
  );
}

function ProfileTextField({ field, register }: { field: TextField; register: UseFormRegister<BusinessProfile> }) {
  return (
    <FormField label={field.label} htmlFor={fieldId(field.column)} className={field.wide ? 'col-span-2' : undefined}>
      <Input
        id={fieldId(field.column)}
        type={field.type ?? 'text'}
        className={mergeClassNames(field.mono && 'font-mono')}
        {...register(field.column)}
      />
    </FormField>
  );
}
