// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { selectRows } from '@/data/database';
import { chooseOption } from '@/test/choose';
import { failFirstStatement, holdStatements, injectedFailure } from '@/test/injected-failure';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';
import { returnToWindow } from '@/test/window-return';
import { createContact, getContact } from './contact-data';

const database = useRealDatabase();
useScreenTests(database);

const input = (name: string) => document.getElementById(`contact-${name}`) as HTMLInputElement;
const type = (name: string, value: string) => fireEvent.change(input(name), { target: { value } });
const title = () => document.querySelector('[data-slot=contact-form] h2')?.textContent;
const submitButton = () => screen.getByRole('button', { name: /Create Contact|Save Changes/ }) as HTMLButtonElement;
const sameAsBilling = () => screen.getByRole('checkbox', { name: 'Same as billing' }) as HTMLInputElement;

async function saveAndLand(router: ReturnType<typeof renderRoute>['router'], section: string) {
  fireEvent.click(submitButton());
  await waitFor(() => expect(router.state.location.pathname).toMatch(new RegExp(`^/${section}/[0-9a-f-]{36}$`)));
  return (await getContact(router.state.location.pathname.split('/')[2]))!;
}

describe('display name', () => {
  test.each([
    {
      what: 'company first, then names: the company stays; clearing it gives the names',
      steps: [
        ['company_name', 'Acme & "Sons"', 'Acme & "Sons"'],
        ['first_name', 'Ann', 'Acme & "Sons"'],
        ['last_name', 'Lee', 'Acme & "Sons"'],
        ['company_name', '', 'Ann Lee'],
      ],
    },
    {
      what: 'a typed display name stays until a name changes',
      steps: [
        ['last_name', 'Ndlovu', 'Ndlovu'],
        ['display_name', 'Mr N', 'Mr N'],
        ['first_name', 'Zoë', 'Zoë Ndlovu'],
      ],
    },
    {
      what: 'an empty computed name leaves the field alone',
      steps: [
        ['display_name', 'Kept', 'Kept'],
        ['first_name', 'x', 'x'],
        ['first_name', '', 'x'],
      ],
    },
  ])('$what', ({ steps }) => {
    renderRoute('/customers/new');
    for (const [name, value, shown] of steps) {
      type(name, value);
      expect(input('display_name').value).toBe(shown);
    }
  });
});

describe('creating', () => {
  test('a supplier turned "Both" is a customer: title, toast and where it opens', async () => {
    const outcome = spyOnOutcome();
    const { router } = renderRoute('/suppliers/new');
    expect(title()).toBe('New Supplier');
    await chooseOption(input('role'), 'Both');
    expect(title()).toBe('New Customer');
    type('company_name', 'Two Way Trading');
    const saved = await saveAndLand(router, 'customers');
    expect(saved).toMatchObject({
      role: 'both',
      display_name: 'Two Way Trading',
      country: 'South Africa',
      currency: 'ZAR',
      payment_terms_days: 30,
      shipping_same_as_billing: 1,
    });
    expect(outcome.success).toHaveBeenCalledWith('Contact created');
  });

  test('no names at all store "Unknown"; a supplier opens under suppliers', async () => {
    const { router } = renderRoute('/suppliers/new');
    type('payment_terms_days', '-5');
    const saved = await saveAndLand(router, 'suppliers');
    expect(saved).toMatchObject({ display_name: 'Unknown', role: 'supplier', payment_terms_days: -5 });
  });

  test('"Copy from billing" fills the hidden shipping fields, which are saved with the box ticked', async () => {
    const { router } = renderRoute('/customers/new');
    type('first_name', 'Lindiwe');
    type('address_line1', '12 Loop St');
    type('city', 'Durban');
    expect(input('shipping_city')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Copy from billing' }));
    expect(sameAsBilling().checked).toBe(true);
    fireEvent.click(sameAsBilling());
    expect([
      input('shipping_address_line1').value,
      input('shipping_city').value,
      input('shipping_country').value,
    ]).toEqual(['12 Loop St', 'Durban', 'South Africa']);
    fireEvent.click(sameAsBilling());
    const saved = await saveAndLand(router, 'customers');
    expect(saved).toMatchObject({
      shipping_same_as_billing: 1,
      shipping_address_line1: '12 Loop St',
      shipping_city: 'Durban',
      shipping_country: 'South Africa',
    });
  });
});

describe('refused saves', () => {
  test.each([
    {
      what: 'an emptied Payment Terms reaches the database as NULL',
      name: 'payment_terms_days',
      value: '',
      database: true,
    },
    {
      what: 'a fraction of a day is stopped by the step check',
      name: 'payment_terms_days',
      value: '7.5',
      database: false,
    },
    { what: 'a malformed email is stopped by the field', name: 'email', value: 'not an address', database: false },
  ])('$what: nothing is stored and the input stays', async ({ name, value, database: reachedDatabase }) => {
    const outcome = spyOnOutcome();
    const before = await selectRows('SELECT id FROM contacts');
    const { router } = renderRoute('/customers/new');
    type('company_name', 'Half Typed');
    type(name, value);
    fireEvent.click(submitButton());
    if (reachedDatabase) await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Failed to save contact'));
    await waitFor(() => expect(submitButton().disabled).toBe(false));
    expect(outcome.console).toHaveBeenCalledTimes(reachedDatabase ? 1 : 0);
    expect(outcome.success).not.toHaveBeenCalled();
    expect(router.state.location.pathname).toBe('/customers/new');
    expect([input('company_name').value, input(name).value]).toEqual(['Half Typed', value]);
    expect(await selectRows('SELECT id FROM contacts')).toEqual(before);
  });
});

describe('editing', () => {
  test('loads the stored row once, keeps its display name and an unticked flag', async () => {
    const outcome = spyOnOutcome();
    const id = await createContact({
      display_name: 'Kloof Deli',
      company_name: 'Kloof Street Deli (Pty) Ltd',
      role: 'client',
      currency: 'USD',
      shipping_same_as_billing: 0,
      shipping_city: 'Gqeberha',
      tags: 'vip',
    });
    const { router } = renderRoute(`/customers/${id}/edit`);
    await waitFor(() => expect(input('company_name').value).toBe('Kloof Street Deli (Pty) Ltd'));
    expect(input('display_name').value).toBe('Kloof Deli');
    expect(title()).toBe('Kloof Deli');
    expect(sameAsBilling().checked).toBe(false);
    expect(input('shipping_city').value).toBe('Gqeberha');
    const saved = await saveAndLand(router, 'customers');
    expect(saved).toMatchObject({
      id,
      display_name: 'Kloof Deli',
      currency: 'USD',
      shipping_same_as_billing: 0,
      shipping_city: 'Gqeberha',
      tags: 'vip',
    });
    expect(outcome.success).toHaveBeenCalledWith('Contact updated');
  });

  test('a name the user changes on a stored contact recomputes its display name', async () => {
    const id = await createContact({ display_name: 'Pieter', first_name: 'Pieter', last_name: 'van Wyk' });
    const { router } = renderRoute(`/customers/${id}/edit`);
    await waitFor(() => expect(input('display_name').value).toBe('Pieter'));
    type('last_name', 'van der Merwe');
    expect(input('display_name').value).toBe('Pieter van der Merwe');
    expect((await saveAndLand(router, 'customers')).display_name).toBe('Pieter van der Merwe');
  });

  test('"Save Changes" stays disabled and a submit saves nothing until the contact has loaded', async () => {
    const id = await createContact({ display_name: 'Slow Loader' });
    const release = holdStatements(database, /^SELECT \* FROM contacts WHERE id = \?$/);
    renderRoute(`/suppliers/${id}/edit`);
    expect(title()).toBe('Edit Contact');
    expect(submitButton().disabled).toBe(true);
    fireEvent.click(submitButton());
    // Enter in a field submits the form even while its button is disabled.
    type('display_name', 'Typed too early');
    fireEvent.submit(document.querySelector('form')!);
    release();
    await waitFor(() => expect(input('display_name').value).toBe('Slow Loader'));
    expect(submitButton().disabled).toBe(false);
    expect(await getContact(id)).toMatchObject({ display_name: 'Slow Loader', country: 'South Africa' });
  });

  test('a re-read that fails after the contact has loaded keeps the form and what was typed', async () => {
    const id = await createContact({ display_name: 'Focus Test', company_name: 'Focus Test', notes: 'stored' });
    const { router, queryClient } = renderRoute(`/customers/${id}/edit`);
    await waitFor(() => expect(input('company_name').value).toBe('Focus Test'));
    type('company_name', 'Typed While Away');

    const met = failFirstStatement(database, /^SELECT \* FROM contacts WHERE id = \?$/);
    await returnToWindow(queryClient, ['contact', id], 'error');
    expect(met()).toBe(true);

    expect(screen.queryByText('Contact not found')).toBeNull();
    expect(input('company_name').value).toBe('Typed While Away');
    expect(await saveAndLand(router, 'customers')).toMatchObject({ company_name: 'Typed While Away', notes: 'stored' });
  });

  test('a first read that fails says so, not "Contact not found", and offers no form', async () => {
    const id = await createContact({ display_name: 'Unreadable' });
    failFirstStatement(database, /^SELECT \* FROM contacts WHERE id = \?$/);
    renderRoute(`/customers/${id}/edit`);
    expect(await screen.findByText(`The contact could not be loaded: ${injectedFailure}`)).toBeTruthy();
    expect(screen.queryByText('Contact not found')).toBeNull();
    expect(document.querySelector('[data-slot=contact-form]')).toBeNull();
  });

  test.each(['no-such-id', "x' OR '1'='1"])(
    'an id without a row (%s) shows "Contact not found" and no form',
    async (id) => {
      const outcome = spyOnOutcome();
      renderRoute(`/customers/${encodeURIComponent(id)}/edit`);
      expect(await screen.findByText('Contact not found')).toBeTruthy();
      expect(document.querySelector('[data-slot=contact-form]')).toBeNull();
      expect(screen.queryByRole('button', { name: 'Save Changes' })).toBeNull();
      expect(outcome.success).not.toHaveBeenCalled();
    },
  );
});
