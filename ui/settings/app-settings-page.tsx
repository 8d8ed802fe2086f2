import { Trash2Icon } from 'lucide-react';
import { useState } from 'react';
import { Controller, useForm } from 'react-hook-form';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { FormField } from '@/components/form-field';
import { Input } from '@/components/input';
import { appSettingsId, useAppSettings, useSaveAppSettings } from '@/data/app-settings';
import { useEditorRecord } from '@/data/editor-record';
import type { AppSettings } from '@/data/records';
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
import { ChoiceField } from './choice-select';
import { ResetDataDialog } from './reset-data-dialog';
import {
  SettingsFormFrame,
  SettingsLoader,
  SettingsNumberField,
  SettingsSection,
  useSettingsSave,
} from './settings-layout';

export function AppSettingsPage() {
  // The form is built once from the first row; saving waits for it.
  const stored = useEditorRecord(appSettingsId, useAppSettings(), (row) => row);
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
        <ChoiceField
          label="Color Scheme"
          id={fieldId('color_scheme')}
          name="color_scheme"
          control={control}
          choices={colorSchemeChoices}
          fallback="system"
        />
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
        <ChoiceField
          label="First Day of Week"
          id={fieldId('first_day_of_week')}
          name="first_day_of_week"
          control={control}
          choices={firstDayChoices}
          fallback={1}
        />
        <ChoiceField
          label="Thousand Separator"
          id={fieldId('thousand_separator')}
          name="thousand_separator"
          control={control}
          choices={thousandSeparatorChoices}
          fallback=","
        />
        <ChoiceField
          label="Decimal Separator"
          id={fieldId('decimal_separator')}
          name="decimal_separator"
          control={control}
          choices={decimalSeparatorChoices}
          fallback="."
        />
      </SettingsSection>
      <SettingsSection title="Documents" gridClassName="grid-cols-2">
        <ChoiceField
          label="PDF Page Size"
          id={fieldId('pdf_page_size')}
          name="pdf_page_size"
          control={control}
          choices={pageSizeChoices}
          fallback="A4"
        />
      </SettingsSection>
      <SettingsSection title="Notifications" gridClassName="grid-cols-2">
        <SettingsNumberField
          label="Overdue Alert After (days)"
          id={fieldId('overdue_days_threshold')}
          step="1"
          registration={register('overdue_days_threshold', { valueAsNumber: true })}
        />
        <SettingsNumberField
          label="Quote Expiry Warning (days)"
          id={fieldId('quote_expiry_warning_days')}
          step="1"
          registration={register('quote_expiry_warning_days', { valueAsNumber: true })}
        />
      </SettingsSection>
      <SettingsSection title="Danger Zone" titleClassName="text-destructive">
        <div
          data-slot="danger-zone"
          className="flex items-center justify-between gap-4 rounded-lg border border-destructive/30 p-4"
        >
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
