import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import { getBusinessProfile, saveBusinessProfile } from './business-profile';
import { executeSql } from './database';
import type { BusinessProfile } from './records';
import { freezeDate } from '@/test/frozen-date';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

const now = '2026-03-05T10:11:12.345Z';
beforeAll(() => freezeDate(now));
afterAll(() => vi.useRealTimers());

async function storedProfile(): Promise<BusinessProfile> {
  const profile = await getBusinessProfile();
  if (!profile) throw new Error('no business profile row');
  return profile;
}

describe('saveBusinessProfile', () => {
  test('writes the form values and leaves counters moved since the form read the row', async () => {
    const read = await storedProfile();
    await executeSql(
      'UPDATE business_profile SET invoice_next_number = invoice_next_number + 3, quote_next_number = 9',
    );

    const edited = {
      ...read,
      name: `Ndlovu & "Sons" — Café`,
      default_tax_rate: 0,
      payment_terms_days: 14,
      invoice_prefix: '',
      terms_and_conditions: 'Pay within 14 days',
      invoice_next_number: 1,
      logo_path: 'ignored.png',
    };
    await saveBusinessProfile(edited);

    expect(await storedProfile()).toEqual({
      ...edited,
      invoice_next_number: read.invoice_next_number + 3,
      quote_next_number: 9,
      logo_path: null,
      updated_at: now,
    });
  });

  test('a NaN tax rate fails on NOT NULL and changes nothing', async () => {
    const before = await storedProfile();
    await expect(saveBusinessProfile({ ...before, name: 'Changed', default_tax_rate: Number.NaN })).rejects.toBe(
      'error returned from database: (code: 1299) NOT NULL constraint failed: business_profile.default_tax_rate',
    );
    expect(await storedProfile()).toEqual(before);
  });

  test('without a stored row it inserts every value as given, counters included', async () => {
    const before = await storedProfile();
    await executeSql('DELETE FROM business_profile');
    expect(await getBusinessProfile()).toBeNull();

    await saveBusinessProfile({ ...before, invoice_next_number: 42, logo_path: 'ignored.png' });

    expect(await storedProfile()).toEqual({
      ...before,
      invoice_next_number: 42,
      logo_path: null,
      created_at: now,
      updated_at: now,
    });
  });
});
