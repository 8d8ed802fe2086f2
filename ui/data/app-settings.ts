import { keepPreviousData, useQuery } from '@tanstack/react-query';
import { executeSql, selectFirstRow, type SqlValue } from './database';
import { useInvalidatingMutation } from './invalidate';
import type { AppSettings } from './records';

export const appSettingsId = 'app-settings-singleton';
export const appSettingsQueryKey = ['app-settings'] as const;

type SavedColumn = keyof typeof fallbacks;

// The columns a save writes, in the order it writes them, with what each falls back to when the
// caller gives null or nothing (and, on update, the stored row has nothing either).
const fallbacks = {
  color_scheme: { update: 'system', insert: 'system' },
  accent_color_hex: { update: '#007AFF', insert: '#0066FF' },
  date_format: { update: 'dd/MM/yyyy', insert: 'YYYY-MM-DD' },
  first_day_of_week: { update: 1, insert: 0 },
  notify_on_overdue_invoices: { update: 1, insert: 1 },
  overdue_days_threshold: { update: 7, insert: 7 },
  notify_on_quote_expiry: { update: 1, insert: 1 },
  quote_expiry_warning_days: { update: 3, insert: 3 },
  pdf_page_size: { update: 'A4', insert: 'A4' },
  show_advanced_features: { update: 0, insert: 0 },
  thousand_separator: { update: ',', insert: ',' },
  decimal_separator: { update: '.', insert: '.' },
} satisfies Partial<Record<keyof AppSettings, { update: SqlValue; insert: SqlValue }>>;

const savedColumns = Object.keys(fallbacks) as SavedColumn[];

export type AppSettingsChanges = Partial<{ [Column in keyof AppSettings]: AppSettings[Column] | null }>;

export function getAppSettings(): Promise<AppSettings | null> {
  return selectFirstRow<AppSettings>('SELECT * FROM app_settings WHERE id = ? LIMIT 1', [appSettingsId]);
}

/** Writes the given columns; an empty text or NaN is a value, only null and absent fall through. */
export async function saveAppSettings(changes: AppSettingsChanges): Promise<void> {
  const now = new Date().toISOString();
  const stored = await getAppSettings();
  if (stored) {
    const values = savedColumns.map((column) => changes[column] ?? stored[column] ?? fallbacks[column].update);
    await executeSql(
      `UPDATE app_settings SET ${savedColumns.map((column) => `${column} = ?`).join(', ')}, updated_at = ? WHERE id = ?`,
      [...values, now, appSettingsId],
    );
    return;
  }
  const values = savedColumns.map((column) => changes[column] ?? fallbacks[column].insert);
  const columns = ['id', ...savedColumns, 'created_at', 'updated_at'];
  await executeSql(`INSERT INTO app_settings (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`, [
    appSettingsId,
    ...values,
    now,
    now,
  ]);
}

/**
 * `select` derives what the caller sees from the cached row (the sidebar asks for one flag). Readers
 * keep following the row after the whole cache is cleared, and until the row is read again they keep
 * what they had, so the theme does not fall back for a moment.
 */
export function useAppSettings<Selected = AppSettings | null>(select?: (settings: AppSettings | null) => Selected) {
  return useQuery({
    queryKey: appSettingsQueryKey,
    queryFn: getAppSettings,
    select,
    placeholderData: keepPreviousData,
  });
}

export function useSaveAppSettings() {
  return useInvalidatingMutation(saveAppSettings, () => [appSettingsQueryKey]);
}
