import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import { getAppSettings, saveAppSettings, type AppSettingsChanges } from './app-settings';
import { executeSql } from './database';
import { freezeDate } from '@/test/frozen-date';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

const now = '2026-03-05T10:11:12.345Z';
beforeAll(() => freezeDate(now));
afterAll(() => vi.useRealTimers());

describe('saveAppSettings over the stored row', () => {
  // In order: each case starts from the row the one before it left.
  test.each<{ what: string; changes: AppSettingsChanges; written: AppSettingsChanges }>([
    { what: 'only the colour scheme', changes: { color_scheme: 'dark' }, written: { color_scheme: 'dark' } },
    { what: 'an empty thousands separator', changes: { thousand_separator: '' }, written: { thousand_separator: '' } },
    {
      what: 'null and absent values keep a stored empty text, 0 and colour',
      changes: { accent_color_hex: null, thousand_separator: undefined, color_scheme: 'light' },
      written: { color_scheme: 'light' },
    },
    {
      what: 'zeros and texts as given',
      changes: { first_day_of_week: 0, show_advanced_features: 1, pdf_page_size: 'LETTER', decimal_separator: ',' },
      written: { first_day_of_week: 0, show_advanced_features: 1, pdf_page_size: 'LETTER', decimal_separator: ',' },
    },
  ])('$what', async ({ changes, written }) => {
    const before = await getAppSettings();
    await saveAppSettings(changes);
    expect(await getAppSettings()).toEqual({ ...before, ...written, updated_at: now });
  });

  test.each<{ what: string; changes: AppSettingsChanges; error: RegExp }>([
    {
      what: 'a colour scheme outside the list',
      changes: { color_scheme: 'Dark' as never },
      error: /^error returned from database: \(code: 275\) CHECK constraint failed: /,
    },
    {
      what: 'NaN, written as NULL',
      changes: { overdue_days_threshold: Number.NaN },
      error:
        /^error returned from database: \(code: 1299\) NOT NULL constraint failed: app_settings\.overdue_days_threshold$/,
    },
  ])('$what fails and changes nothing', async ({ changes, error }) => {
    const before = await getAppSettings();
    await expect(saveAppSettings(changes)).rejects.toMatch(error);
    expect(await getAppSettings()).toEqual(before);
  });
});

describe('saveAppSettings without a stored row', () => {
  test('inserts the insert fallbacks around the given values', async () => {
    await executeSql('DELETE FROM app_settings');
    expect(await getAppSettings()).toBeNull();

    await saveAppSettings({ color_scheme: 'light', quote_expiry_warning_days: 0 });

    expect(await getAppSettings()).toEqual({
      id: 'app-settings-singleton',
      total_records_created: 0,
      has_completed_onboarding: 0,
      color_scheme: 'light',
      accent_color_hex: '#0066FF',
      date_format: 'YYYY-MM-DD',
      first_day_of_week: 0,
      notify_on_overdue_invoices: 1,
      overdue_days_threshold: 7,
      notify_on_quote_expiry: 1,
      quote_expiry_warning_days: 0,
      last_backup_at: null,
      pdf_page_size: 'A4',
      show_advanced_features: 0,
      thousand_separator: ',',
      decimal_separator: '.',
      created_at: now,
      updated_at: now,
    });
  });
});
