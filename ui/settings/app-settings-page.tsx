import { Trash2Icon } from 'lucide-react';
import { useState } from 'react';
import { Controller, useForm, type Control, type FieldPath } from 'react-hook-form';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { useAppSettings, useSaveAppSettings } from '@/data/app-settings';
import type { AppSettings } from '@/data/records';
import { FormField } from '@/components/form-field';
import {
  appSettingsFormValues,
  colorSchemeChoices,
  decimalSeparatorChoices,
  firstDayChoices,
  pageSizeChoices,
  saveFailureToast,
  swatchColor,
  thousandSeparatorChoices,
} from './app-settings-values';
import { ChoiceSelect, type Choice } from './choice-select';
import { ResetDataDialog } from './reset-data-dialog';
import { SettingsFormFrame, SettingsLoader, SettingsSection, useSettingsSave } from './settings-layout';
import { useEditorRecord } from '@/data/editor-record';

export function AppSettingsPage() {
  // The form is built once from the first row; saving waits for it.
  const stored = useEditorRecord('app-settings-singleton', useAppSettings(), (row) => row);
  const settings = stored.status === 'loaded' ? stored.record : undefined;
  return settings ? <AppSettingsForm settings={settings} /> : <SettingsLoader />;
}

const fieldId = (field: string) => `app-${field}`;

function AppSettingsForm({ settings }: { settings: AppSettings }) {
  const form = useForm<AppSettings>({ defaultValues: appSettingsFormValues(settings) });
  const saveSettings = useSaveAppSettings();
  const [resetOpen, setResetOpen] = useState(false);
  const { saving, run } = useSettingsSave(saveSettings.mutateAsync, 'Settings saved', (error) => {
    console.error('Failed to save settings:', error);
    const { title, description } = saveFailureToast(error);
    toast.error(title, { description });
  });
  const { control, register } = form;

  return (
    <SettingsFormFrame
      slot="app-settings-form"
      title="App Settings"
      submitLabel="Save Settings"
      saving={saving}
      onSubmit={form.handleSubmit(run)}
    >
      <SettingsSection title="Appearance" gridClassName="grid-cols-2">
        <SelectField label="Color Scheme" name="color_scheme" control={control} choices={colorSchemeChoices} fallback="system" />
        <FormField label="Accent Color" htmlFor={fieldId('accent_color_hex')}>
          <Controller
            control={control}
            name="accent_color_hex"
            render={({ field }) => (
              <div className="flex items-center gap-2">
                <input
                  type="color"
                  aria-label="Accent colour swatch"
                  className="h-9 w-12 shrink-0 cursor-pointer rounded-md border bg-transparent"
                  value={swatchColor(field.value)}
                  onChange={(event) => field.onChange(event.target.value)}
                />
                <Input
                  id={fieldId('accent_color_hex')}
                  className="font-mono"
                  placeholder="#007AFF"
                  value={field.value ?? ''}
                  onChange={(event) => field.onChange(event.target.value)}
                />
              </div>
            )}
          />
        </FormField>
      </SettingsSection>
      <SettingsSection title="Regional" gridClassName="grid-cols-2">
        <FormField label="Date Format" htmlFor={fieldId('date_format')}>
          <Input id={fieldId('date_format')} placeholder="dd/MM/yyyy" {...register('date_format')} />
        </FormField>
        <SelectField label="First Day of Week" name="first_day_of_week" control={control} choices={firstDayChoices} fallback={1} />
        <SelectField
          label="Thousand Separator"
          name="thousand_separator"
          control={control}
          choices={thousandSeparatorChoices}
          fallback=","
        />
        <SelectField
          label="Decimal Separator"
          name="decimal_separator"
          control={control}
          choices={decimalSeparatorChoices}
          fallback="."
        />
      </SettingsSection>
      <SettingsSection title="Documents" gridClassName="grid-cols-2">
        <SelectField label="PDF Page Size" name="pdf_page_size" control={control} choices={pageSizeChoices} fallback="A4" />
      </SettingsSection>
      <SettingsSection title="Notifications" gridClassName="grid-cols-2">
        <FormField label="Overdue Alert After (days)" htmlFor={fieldId('overdue_days_threshold')}>
          <Input
            id={fieldId('overdue_days_threshold')}
            type="number"
            step="1"
            {...register('overdue_days_threshold', { valueAsNumber: true })}
          />
        </FormField>
        <FormField label="Quote Expiry Warning (days)" htmlFor={fieldId('quote_expiry_warning_days')}>
          <Input
            id={fieldId('quote_expiry_warning_days')}
            type="number"
            step="1"
            {...register('quote_expiry_warning_days', { valueAsNumber: true })}
          />
        </FormField>
      </SettingsSection>
      <SettingsSection title="Danger Zone" titleClassName="text-destructive">
        <div data-slot="danger-zone" className="flex items-center justify-between gap-4 rounded-lg border border-destructive/30 p-4">
          <div>
            <p className="text-sm font-medium">Reset All Data</p>
            <p className="text-xs text-muted-foreground">
              Permanently deletes all invoices, quotes, customers, products, and payments. Your business profile and app
              settings are kept.
            </p>
          </div>
          <Button type="button" variant="destructive" size="sm" onClick={() => setResetOpen(true)}>
            <Trash2Icon />
            Reset Data
          </Button>
        </div>
      </SettingsSection>
      <ResetDataDialog open={resetOpen} onOpenChange={setResetOpen} />
    </SettingsFormFrame>
  );
}

type SelectFieldName = FieldPath<AppSettings>;

interface SelectFieldProps<Value> {
  label: string;
  name: SelectFieldName;
  control: Control<AppSettings>;
  choices: readonly Choice<Value>[];
  fallback: Value;
}

function SelectField<Value>({ label, name, control, choices, fallback }: SelectFieldProps<Value>) {
  return (
    <FormField label={label} htmlFor={fieldId(name)}>
      <Controller
        control={control}
        name={name}
        render={({ field }) => (
          <ChoiceSelect
            id={fieldId(name)}
            choices={choices}
            value={field.value as Value}
            fallback={fallback}
            onChange={field.onChange}
          />
        )}
      />
    </FormField>
  );
}
