import { appSettingsId } from '@/data/app-settings';
import type { AppSettings } from '@/data/records';
import { drawnAccentColor, fallbackAccentColor } from '@/shell/accent-color';
import type { Choice } from './choice-select';

/** Laid under the stored row when the form starts. */
export const defaultAppSettings: AppSettings = {
  id: appSettingsId,
  total_records_created: 0,
  has_completed_onboarding: 0,
  color_scheme: 'system',
  accent_color_hex: '#007AFF',
  date_format: 'dd/MM/yyyy',
  first_day_of_week: 1,
  notify_on_overdue_invoices: 1,
  overdue_days_threshold: 7,
  notify_on_quote_expiry: 1,
  quote_expiry_warning_days: 3,
  last_backup_at: null,
  pdf_page_size: 'A4',
  show_advanced_features: 0,
  thousand_separator: ',',
  decimal_separator: '.',
  created_at: '',
  updated_at: '',
};

export function appSettingsFormValues(stored: AppSettings): AppSettings {
  return { ...defaultAppSettings, ...stored, pdf_page_size: stored.pdf_page_size || 'A4' };
}

export const colorSchemeChoices: Choice<AppSettings['color_scheme']>[] = [
  { label: 'System', value: 'system' },
  { label: 'Light', value: 'light' },
  { label: 'Dark', value: 'dark' },
];

export const firstDayChoices: Choice<number>[] = [
  { label: 'Monday', value: 1 },
  { label: 'Sunday', value: 0 },
];

// "None" is stored as the empty text, which the money formatter then uses unchanged.
export const thousandSeparatorChoices: Choice<string>[] = [
  { label: 'Comma (1,234.56)', value: ',' },
  { label: 'Period (1.234,56)', value: '.' },
  { label: 'Space (1 234.56)', value: ' ' },
  { label: 'None (1234.56)', value: '' },
];

export const decimalSeparatorChoices: Choice<string>[] = [
  { label: 'Period (1,234.56)', value: '.' },
  { label: 'Comma (1.234,56)', value: ',' },
];

export const pageSizeChoices: Choice<string>[] = [
  { label: 'A4 (210 × 297 mm)', value: 'A4' },
  { label: 'US Letter (8.5 × 11 in)', value: 'LETTER' },
];

/** The swatch shows the colour the interface draws the accent text in; without a text, the default. */
export function swatchColor(accent: string | null | undefined): string {
  return drawnAccentColor(accent ?? fallbackAccentColor);
}

/** The toast of a failed save: the error's message, and the first three lines of its stack. */
export function saveFailureToast(error: unknown): { title: string; description?: string } {
  if (!(error instanceof Error)) return { title: `Failed to save settings: ${String(error)}` };
  const description = error.stack?.split('\n').slice(0, 3).join('\n');
  return { title: `Failed to save settings: ${error.message}`, description };
}
