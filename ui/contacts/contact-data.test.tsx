// @vitest-environment jsdom
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql, selectRows } from '@/data/database';
import type { Contact } from '@/data/records';
import { useRealDatabase } from '@/test/sql-bridge';
import {
  createContact,
  getContact,
  listContacts,
  updateContact,
  useCreateContact,
  useUpdateContact,
  type ContactChanges,
  type ContactListParams,
} from './contact-data';

useRealDatabase();

// A small address book: names with quotes, accents and mixed case, every role, one archived row.
const people = [
  { display_name: 'alpha traders', role: 'client', email: 'accounts@alpha.co.za' },
  { display_name: 'Bravo & Sons', role: 'supplier', company_name: 'Bravo Holdings' },
  { display_name: "O'Brien Plumbing", role: 'both' },
  { display_name: 'Zoë Ndlovu', role: 'client', email: 'zoe@example.com' },
  { display_name: 'Old Client', role: 'client' },
  { display_name: '100% Cotton', role: 'supplier' },
] as const;

const ids: Record<string, string> = {};

beforeAll(async () => {
  for (const person of people) ids[person.display_name] = await createContact(person);
  await executeSql('UPDATE contacts SET is_archived = 1 WHERE id = ?', [ids['Old Client']]);
});

const names = (result: { data: Contact[] }) => result.data.map((contact) => contact.display_name);

describe('listContacts', () => {
  test.each<{ params: ContactListParams; names: string[]; total: number }>([
    { params: { role: 'client' }, names: ['alpha traders', "O'Brien Plumbing", 'Zoë Ndlovu'], total: 3 },
    { params: { role: 'supplier' }, names: ['100% Cotton', 'Bravo & Sons', "O'Brien Plumbing"], total: 3 },
    {
      params: { role: 'both' },
      names: ['100% Cotton', 'alpha traders', 'Bravo & Sons', "O'Brien Plumbing", 'Zoë Ndlovu'],
      total: 5,
    },
    {
      params: { role: 'both', search: '' },
      names: ['100% Cotton', 'alpha traders', 'Bravo & Sons', "O'Brien Plumbing", 'Zoë Ndlovu'],
      total: 5,
    },
    { params: { role: 'both', search: 'ALPHA' }, names: ['alpha traders'], total: 1 },
    { params: { role: 'both', search: 'holdings' }, names: ['Bravo & Sons'], total: 1 },
    { params: { role: 'client', search: 'example.com' }, names: ['Zoë Ndlovu'], total: 1 },
    { params: { role: 'both', search: "O'B" }, names: ["O'Brien Plumbing"], total: 1 },
    { params: { role: 'both', search: 'Zoë' }, names: ['Zoë Ndlovu'], total: 1 },
    // Typed wildcards keep their LIKE meaning.
    {
      params: { role: 'both', search: '%' },
      names: ['100% Cotton', 'alpha traders', 'Bravo & Sons', "O'Brien Plumbing", 'Zoë Ndlovu'],
      total: 5,
    },
    { params: { role: 'both', search: 'Br_vo' }, names: ['Bravo & Sons'], total: 1 },
    { params: { role: 'both', page: 2, pageSize: 2 }, names: ['Bravo & Sons', "O'Brien Plumbing"], total: 5 },
    { params: { role: 'both', page: 9, pageSize: 2 }, names: [], total: 5 },
    { params: { role: 'supplier', search: 'nothing like it' }, names: [], total: 0 },
  ])('$params', async ({ params, names: expected, total }) => {
    const result = await listContacts(params);
    expect(names(result)).toEqual(expected);
    expect(result.total).toBe(total);
  });

  test('an archived contact is never listed, but can still be opened', async () => {
    const found = await listContacts({ role: 'client', search: 'Old' });
    expect(found).toEqual({ data: [], total: 0 });
    expect((await getContact(ids['Old Client']))?.is_archived).toBe(1);
    expect(await getContact('no-such-id')).toBeNull();
  });
});

describe('createContact', () => {
  test('with no fields stores the defaults', async () => {
    const contact = (await getContact(await createContact({})))!;
    expect(contact).toMatchObject({
      display_name: '',
      role: 'client',
      country: 'South Africa',
      shipping_country: '',
      shipping_same_as_billing: 1,
      currency: 'ZAR',
      payment_terms_days: 30,
      is_archived: 0,
    });
    expect(contact.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(contact.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(contact.updated_at).toBe(contact.created_at);
  });

  test.each([
    { given: { country: '', payment_terms_days: 0 }, stored: { country: '', payment_terms_days: 0 } },
    { given: { country: null, currency: null }, stored: { country: 'South Africa', currency: 'ZAR' } },
    { given: { shipping_same_as_billing: false }, stored: { shipping_same_as_billing: 0 } },
    { given: { shipping_same_as_billing: true }, stored: { shipping_same_as_billing: 1 } },
    { given: { is_archived: 1 }, stored: { is_archived: 0 } },
  ])('keeps given values and only fills absent ones: $given', async ({ given, stored }) => {
    const contact = await getContact(await createContact(given));
    expect(contact).toMatchObject(stored);
  });

  test.each([
    { given: { payment_terms_days: Number.NaN }, error: /NOT NULL constraint failed: contacts\.payment_terms_days/ },
    { given: { role: 'customer' as never }, error: /CHECK constraint failed/ },
  ])('a refused insert stores nothing: $error', async ({ given, error }) => {
    const before = await selectRows('SELECT id FROM contacts');
    await expect(createContact({ display_name: 'Refused', ...given })).rejects.toMatch(error);
    expect(await selectRows('SELECT id FROM contacts')).toEqual(before);
  });
});

describe('updateContact', () => {
  const changes: ContactChanges = {
    display_name: 'Renamed "Ltd"',
    company_name: 'Co',
    first_name: 'Ann',
    last_name: 'Lee',
    role: 'supplier',
    email: 'a@b.c',
    phone: '011',
    mobile: '082',
    website: 'w',
    vat_number: '4',
    reference_code: 'R1',
    address_line1: 'a1',
    address_line2: 'a2',
    city: 'Durban',
    province: 'KZN',
    postal_code: '4001',
    country: 'Lesotho',
    shipping_address_line1: 's1',
    shipping_address_line2: 's2',
    shipping_city: 'sc',
    shipping_province: 'sp',
    shipping_postal_code: 'spc',
    shipping_country: 'Namibia',
    shipping_same_as_billing: false,
    currency: 'USD',
    payment_terms_days: 0,
    notes: 'n',
    tags: 'a, b',
  };

  test('writes the 28 columns and updated_at, and leaves the rest', async () => {
    const id = await createContact({ display_name: 'Before' });
    await executeSql(
      "UPDATE contacts SET address_line3 = 'kept', created_at = '2020-01-01T00:00:00.000Z' WHERE id = ?",
      [id],
    );
    await updateContact(id, changes);
    const contact = (await getContact(id))!;
    expect(contact).toMatchObject({ ...changes, shipping_same_as_billing: 0, address_line3: 'kept', is_archived: 0 });
    expect(contact.created_at).toBe('2020-01-01T00:00:00.000Z');
    expect(contact.updated_at > contact.created_at).toBe(true);
  });

  test('a missing value is refused and changes nothing', async () => {
    const id = await createContact({ display_name: 'Unchanged' });
    const before = await getContact(id);
    const incomplete = { ...changes, notes: undefined } as unknown as ContactChanges;
    await expect(updateContact(id, incomplete)).rejects.toMatch(/NOT NULL constraint failed: contacts\.notes/);
    expect(await getContact(id)).toEqual(before);
  });

  test('an unknown id succeeds and changes nothing', async () => {
    const before = await selectRows('SELECT * FROM contacts');
    await updateContact('no-such-id', changes);
    expect(await selectRows('SELECT * FROM contacts')).toEqual(before);
  });
});

describe('contact mutations refresh the lists, the picker and the changed contact only', () => {
  const cachedKeys = [
    ['contacts', 'client', 1, 25, undefined],
    ['contact-options', ''],
    ['contact', 'changed'],
    ['contact', 'other'],
    ['invoices'],
  ];

  beforeAll(async () => {
    await executeSql("INSERT INTO contacts (id, created_at, updated_at) VALUES ('changed', 'then', 'then')");
  });

  function renderWithCache<Result>(hook: () => Result) {
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    for (const key of cachedKeys) queryClient.setQueryData(key, 'cached');
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
    );
    const invalidated = () =>
      cachedKeys.filter((key) => queryClient.getQueryState(key)?.isInvalidated).map((key) => key.join(':'));
    return { result: renderHook(hook, { wrapper }).result, invalidated };
  }

  test('create', async () => {
    const { result, invalidated } = renderWithCache(useCreateContact);
    await expect(result.current.mutateAsync({ payment_terms_days: Number.NaN })).rejects.toMatch(/NOT NULL/);
    expect(invalidated()).toEqual([]);
    const id = await result.current.mutateAsync({ display_name: 'Via hook' });
    expect((await getContact(id))?.display_name).toBe('Via hook');
    expect(invalidated()).toEqual(['contacts:client:1:25:', 'contact-options:']);
  });

  test('update', async () => {
    const { result, invalidated } = renderWithCache(useUpdateContact);
    await expect(
      result.current.mutateAsync({ id: 'changed', data: { display_name: 'x' } as ContactChanges }),
    ).rejects.toMatch(/NOT NULL/);
    expect(invalidated()).toEqual([]);
    await result.current.mutateAsync({ id: 'changed', data: (await getContact('changed'))! });
    expect(invalidated()).toEqual(['contacts:client:1:25:', 'contact-options:', 'contact:changed']);
  });
});
