// @vitest-environment jsdom
import { expect, test } from 'vitest';
import { getAppSettings, useSaveAppSettings } from './app-settings';
import { getBusinessProfile, useSaveBusinessProfile } from './business-profile';
import { mutateWith } from '@/test/mutate-with';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

test.each([
  {
    what: 'app settings',
    save: (valid: boolean) => mutateWith(useSaveAppSettings, { overdue_days_threshold: valid ? 5 : Number.NaN }),
    read: getAppSettings,
    keys: [['app-settings']],
    resetKeys: [],
  },
  {
    what: 'business profile',
    save: async (valid: boolean) => {
      const profile = (await getBusinessProfile())!;
      return mutateWith(useSaveBusinessProfile, {
        ...profile,
        name: 'Saved',
        default_tax_rate: valid ? 0 : Number.NaN,
      });
    },
    read: getBusinessProfile,
    keys: [['business-profile']],
    // The proposals of new documents and products read the profile's defaults by statements of their own.
    resetKeys: [['next-invoice-number'], ['next-quote-number'], ['default-tax-rate']],
  },
])(
  'a save of the $what refreshes what is read from it, and only on success',
  async ({ save, read, keys, resetKeys }) => {
    const before = await read();
    const failed = await save(false);
    expect(failed).toHaveProperty('error');
    expect([failed.keys, failed.resetKeys]).toEqual([[], []]);
    expect(await read()).toEqual(before);

    const saved = await save(true);
    expect(saved).not.toHaveProperty('error');
    expect([saved.keys, saved.resetKeys]).toEqual([keys, resetKeys]);
  },
);
