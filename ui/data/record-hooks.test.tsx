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
    key: 'app-settings',
  },
  {
    what: 'business profile',
    save: async (valid: boolean) => {
      const profile = (await getBusinessProfile())!;
      return mutateWith(useSaveBusinessProfile, { ...profile, name: 'Saved', default_tax_rate: valid ? 0 : Number.NaN });
    },
    read: getBusinessProfile,
    key: 'business-profile',
  },
])('a save of the $what invalidates its own key only, and only on success', async ({ save, read, key }) => {
  const before = await read();
  const failed = await save(false);
  expect(failed).toHaveProperty('error');
  expect(failed.keys).toEqual([]);
  expect(await read()).toEqual(before);

  const saved = await save(true);
  expect(saved).not.toHaveProperty('error');
  expect(saved.keys).toEqual([[key]]);
});
