// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, test } from 'vitest';
import { executeSql } from '@/data/database';
import { failFirstStatement } from '@/test/injected-failure';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { createContact, type NewContact } from './contact-data';

const database = useRealDatabase();
useScreenTests(database);

const ids: Record<string, string> = {};
const seeded: Record<string, NewContact> = {
  both: {
    display_name: 'Both Ways',
    company_name: 'Both Ways (Pty) Ltd',
    role: 'both',
    reference_code: 'ACC-9',
    email: 'hello@both.co.za',
    phone: '',
    mobile: '082 555 0101',
    tags: ' vip, ,monthly',
    payment_terms_days: 1,
    shipping_same_as_billing: 0,
    address_line1: '1 Long St',
    city: 'Cape Town',
  },
  supplier: {
    display_name: 'Supplier Only',
    role: 'supplier',
    phone: '011 000',
    payment_terms_days: 0,
    notes: 'line one\nline two',
  },
  archived: { display_name: 'Gone Ltd', role: 'client' },
};

beforeAll(async () => {
  for (const [name, contact] of Object.entries(seeded)) ids[name] = await createContact(contact);
  await executeSql('UPDATE contacts SET is_archived = 1 WHERE id = ?', [ids.archived]);
  for (let n = 1; n <= 27; n++)
    await createContact({ display_name: `client ${String(n).padStart(2, '0')}`, role: 'client' });
});

const bodyRows = () => screen.getAllByRole('row').slice(1);
const firstCells = () => bodyRows().map((row) => within(row).getAllByRole('cell')[0].textContent);
// The pager's count is drawn one render after the rows: wait for it.
const resultsLine = () => document.querySelector('[data-slot=pagination-bar] span')?.textContent ?? null;
const searchBox = () => screen.getByRole('searchbox') as HTMLInputElement;

async function openList(path: string) {
  const rendered = renderRoute(path);
  await screen.findAllByRole('row', { name: /client|Both|Supplier/ });
  return rendered;
}

describe('contact lists', () => {
  test('customers: clients and "both", by name, 25 a page, with the pager', async () => {
    await openList('/customers');
    expect(screen.getByPlaceholderText('Search customers…')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'New Customer' })).toBeTruthy();
    expect(bodyRows()).toHaveLength(25);
    expect(firstCells().slice(0, 2)).toEqual(['Both Ways', 'client 01']);
    await waitFor(() => expect(resultsLine()).toBe('28 results'));
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    expect(await screen.findByText('client 27')).toBeTruthy();
    expect(firstCells()).toEqual(['client 25', 'client 26', 'client 27']);
  });

  test('typing a search on page 2 shows page 1 of the matches; the pager goes when all fit', async () => {
    await openList('/customers');
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    await screen.findByText('client 27');
    fireEvent.change(searchBox(), { target: { value: 'CLIENT 1' } });
    expect(await screen.findByText('client 10')).toBeTruthy();
    expect(firstCells()).toEqual([
      'client 10',
      'client 11',
      'client 12',
      'client 13',
      'client 14',
      'client 15',
      'client 16',
      'client 17',
      'client 18',
      'client 19',
    ]);
    await waitFor(() => expect(resultsLine()).toBeNull());
    fireEvent.change(searchBox(), { target: { value: 'nobody at all' } });
    expect(await screen.findByText('No customers found')).toBeTruthy();
  });

  test('suppliers: the row shows icon, company, phone or mobile and role; a click opens the supplier section', async () => {
    const { router } = await openList('/suppliers');
    const cells = bodyRows().map((row) =>
      within(row)
        .getAllByRole('cell')
        .map((cell) => cell.textContent),
    );
    expect(cells).toEqual([
      ['Both Ways', 'Both Ways (Pty) Ltd', 'hello@both.co.za', '082 555 0101', 'Both'],
      ['Supplier Only', '', '', '011 000', 'Supplier'],
    ]);
    const icons = bodyRows().map((row) => row.querySelector('[data-icon]')?.getAttribute('data-icon'));
    expect(icons).toEqual(['company', 'person']);
    fireEvent.click(screen.getByText('Both Ways'));
    expect(router.state.location.pathname).toBe(`/suppliers/${ids.both}`);
    await screen.findByRole('heading', { name: 'Both Ways' });
    expect(detail().getByRole('link', { name: 'Suppliers' }).getAttribute('href')).toBe('/suppliers');
    expect(detail().getByRole('link', { name: 'Edit' }).getAttribute('href')).toBe(`/suppliers/${ids.both}/edit`);
  });

  test('moving between customers and suppliers starts each list with an empty search on page 1', async () => {
    const { router } = await openList('/customers');
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    await screen.findByText('client 27');
    await act(() => router.navigate('/suppliers'));
    expect(await screen.findByText('Supplier Only')).toBeTruthy();
    expect(screen.getByPlaceholderText('Search suppliers…')).toBeTruthy();
    fireEvent.change(searchBox(), { target: { value: 'Supplier' } });
    await act(() => router.navigate('/customers'));
    expect(await screen.findByText('client 01')).toBeTruthy();
    expect(searchBox().value).toBe('');
    expect(firstCells().slice(0, 2)).toEqual(['Both Ways', 'client 01']);
  });
});

const fieldValues = (section: string) =>
  Object.fromEntries(
    [...document.querySelectorAll(`[data-section="${section}"] [data-slot=read-only-field]`)].map((field) => [
      field.firstElementChild!.textContent,
      field.lastElementChild!.textContent,
    ]),
  );

const detail = () => within(document.querySelector<HTMLElement>('[data-slot=contact-detail-page]')!);

describe('contact detail', () => {
  test('a contact of role "both" opened under customers', async () => {
    renderRoute(`/customers/${ids.both}`);
    expect(await screen.findByRole('heading', { name: 'Both Ways' })).toBeTruthy();
    expect(detail().getByRole('link', { name: 'Customers' }).getAttribute('href')).toBe('/customers');
    expect(detail().getByRole('link', { name: 'Edit' }).getAttribute('href')).toBe(`/customers/${ids.both}/edit`);
    const subline = screen.getByRole('heading', { name: 'Both Ways' }).nextElementSibling!;
    expect([...subline.children].map((part) => part.textContent)).toEqual([
      'ACC-9',
      'hello@both.co.za',
      '082 555 0101',
    ]);
    expect(subline.firstElementChild!.className).toContain('font-mono');
    expect(screen.getByText('Active')).toBeTruthy();
    expect(fieldValues('Contact Identity')).toMatchObject({
      Role: 'Both',
      'First Name': '—',
      'Their Account No.': 'ACC-9',
    });
    const tags = document.querySelectorAll('[data-section="Contact Details"] [data-slot=badge]');
    expect([...tags].map((tag) => tag.textContent)).toEqual(['vip', 'monthly']);
    expect(fieldValues('Financial Defaults')).toEqual({ 'Payment Terms': '1 days' });
    expect(fieldValues('Billing Address')).toMatchObject({
      'Address Line 1': '1 Long St',
      City: 'Cape Town',
      Country: 'South Africa',
    });
    expect(Object.values(fieldValues('Shipping Address'))).toEqual(Array(6).fill('—'));
  });

  test('a supplier opened under customers keeps the customers section', async () => {
    renderRoute(`/customers/${ids.supplier}`);
    expect(await screen.findByRole('heading', { name: 'Supplier Only' })).toBeTruthy();
    expect(detail().getByRole('link', { name: 'Customers' })).toBeTruthy();
    expect(fieldValues('Financial Defaults')).toEqual({ 'Payment Terms': '0 days' });
    expect(fieldValues('Contact Details').Tags).toBe('—');
    expect(screen.getByText('Same as billing address')).toBeTruthy();
    expect(fieldValues('Notes')).toEqual({ Notes: 'line one\nline two' });
  });

  test.each([
    { what: 'an archived contact still opens', path: () => `/suppliers/${ids.archived}`, text: 'Archived' },
    { what: 'an unknown id', path: () => '/suppliers/no-such-id', text: 'Contact not found' },
    {
      what: 'an id full of quotes',
      path: () => `/suppliers/${encodeURIComponent("x' OR '1'='1")}`,
      text: 'Contact not found',
    },
    // Reads that fail, as an unreadable table would make them.
    {
      what: 'a detail read that fails',
      path: () => `/suppliers/${ids.supplier}`,
      refused: /^SELECT \* FROM contacts WHERE id = \?$/,
      text: 'Contact not found',
    },
    {
      what: 'a list read that fails',
      path: () => '/customers',
      refused: /^SELECT COUNT\(\*\) as total FROM contacts/,
      text: 'No customers found',
    },
  ])('$what', async ({ path, refused, text }) => {
    if (refused) failFirstStatement(database, refused);
    renderRoute(path());
    expect(await screen.findByText(text)).toBeTruthy();
  });
});
