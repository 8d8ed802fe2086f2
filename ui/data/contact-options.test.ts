import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import type { ContactRole } from '@/data/records';
import { useRealDatabase } from '@/test/sql-bridge';
import { createContact } from '@/contacts/contact-data';
import { listContactOptions } from './contact-options';

useRealDatabase();

beforeAll(async () => {
  await createContact({ display_name: 'zulu Supplies', role: 'supplier', company_name: 'Zulu (Pty) Ltd' });
  await createContact({ display_name: 'Alpha', role: 'client', email: 'a@alpha.co.za' });
  await createContact({ display_name: 'beta & Co', role: 'both' });
  const archived = await createContact({ display_name: 'Archived', role: 'client' });
  await executeSql('UPDATE contacts SET is_archived = 1 WHERE id = ?', [archived]);
});

describe('listContactOptions', () => {
  test.each<{ role: ContactRole | undefined; names: string[] }>([
    { role: 'client', names: ['Alpha', 'beta & Co'] },
    { role: 'supplier', names: ['beta & Co', 'zulu Supplies'] },
    { role: undefined, names: ['Alpha', 'beta & Co', 'zulu Supplies'] },
  ])('role $role', async ({ role, names }) => {
    const options = await listContactOptions(role);
    expect(options.map((option) => option.display_name)).toEqual(names);
    expect(Object.keys(options[0]).sort()).toEqual(['company_name', 'display_name', 'email', 'id']);
  });

  test('a quoted role is a bound value: it widens nothing and only "both" rows match', async () => {
    const options = await listContactOptions("client' OR '1'='1" as ContactRole);
    expect(options.map((option) => option.display_name)).toEqual(['beta & Co']);
  });
});
