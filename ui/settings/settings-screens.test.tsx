// @vitest-environment jsdom
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { getAppSettings } from '@/data/app-settings';
import { setInvokeTransport } from '@/data/bridge';
import { getBusinessProfile } from '@/data/business-profile';
import { executeSql, selectRows } from '@/data/database';
import { chooseOption } from '@/test/choose';
import { holdStatements, injectedFailure } from '@/test/injected-failure';
import { insertCustomer } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderApp } from '@/test/render-app';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();
useScreenTests(database);

const field = (id: string) => document.getElementById(id) as HTMLInputElement;
const type = (id: string, value: string) => fireEvent.change(field(id), { target: { value } });
const saveButton = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const loaderShown = () => document.querySelector('[data-slot=settings-loader]') !== null;

const choose = (id: string, label: string) => chooseOption(field(id), label);

/** Reads answer `answer` from now on (a failing disk, a row gone); writes still go through. */
function answerReads(answer: () => Promise<unknown>) {
  setInvokeTransport((command, args) =>
    command === 'plugin:sql|select' ? answer() : database.bridge.invoke(command, args),
  );
}
const unreadable = () => Promise.reject(injectedFailure);
const noRow = () => Promise.resolve([]);

const screens = [
  {
    what: 'business profile',
    path: '/settings/business-profile',
    field: 'business-name',
    button: 'Save Changes',
    key: 'business-profile',
  },
  {
    what: 'app settings',
    path: '/settings/app',
    field: 'app-date_format',
    button: 'Save Settings',
    key: 'app-settings',
  },
];

describe.each(screens)('the $what screen', ({ path, field: fieldId, button, key }) => {
  test('offers no form, so nothing to save, while its row has not loaded', async () => {
    answerReads(unreadable);
    renderRoute(path);
    await waitFor(() => expect(loaderShown()).toBe(true));
    expect(screen.queryByRole('button', { name: button })).toBeNull();
  });

  test.each([
    { reRead: 'fails', answer: unreadable },
    { reRead: 'finds no row', answer: noRow },
  ])('keeps the form and what was typed when a re-read after the load $reRead', async ({ answer }) => {
    const { queryClient } = renderRoute(path);
    await waitFor(() => expect(field(fieldId)).toBeTruthy());
    type(fieldId, 'Typed before the re-read');
    answerReads(answer);
    await act(() => queryClient.refetchQueries({ queryKey: [key] }));
    expect(queryClient.getQueryState([key])?.fetchStatus).toBe('idle');
    expect(field(fieldId).value).toBe('Typed before the re-read');
    expect(saveButton(button).disabled).toBe(false);
  });
});

test.each([
  {
    what: 'a currency outside the nine',
    path: '/settings/business-profile',
    table: 'business_profile',
    column: 'default_currency',
    stored: 'CHF',
    shows: () => field('business-default_currency').textContent,
    shown: 'CHF',
  },
  {
    what: 'a thousands separator outside the four',
    path: '/settings/app',
    table: 'app_settings',
    column: 'thousand_separator',
    stored: "'",
    shows: () => field('app-thousand_separator').textContent,
    shown: "'",
  },
  {
    what: 'an empty decimal separator',
    path: '/settings/app',
    table: 'app_settings',
    column: 'decimal_separator',
    stored: '',
    shows: () => field('app-decimal_separator').textContent,
    shown: '""',
  },
  // The swatch shows the colour that the accent is drawn in.
  {
    what: 'a three-digit accent',
    path: '/settings/app',
    table: 'app_settings',
    column: 'accent_color_hex',
    stored: '#FFF',
    shows: () => (screen.getByLabelText('Accent colour swatch') as HTMLInputElement).value,
    shown: '#ffffff',
  },
  {
    what: 'an accent without its "#"',
    path: '/settings/app',
    table: 'app_settings',
    column: 'accent_color_hex',
    stored: 'd4a017',
    shows: () => (screen.getByLabelText('Accent colour swatch') as HTMLInputElement).value,
    shown: '#d4a017',
  },
])('$what is shown as stored, and a save keeps it', async ({ path, table, column, stored, shows, shown }) => {
  const outcome = spyOnOutcome();
  const storedValue = () => selectRows<{ value: unknown }>(`SELECT ${column} AS value FROM ${table}`);
  const [before] = await storedValue();
  await executeSql(`UPDATE ${table} SET ${column} = ?`, [stored]);
  try {
    renderRoute(path);
    await waitFor(() => expect(shows()).toBe(shown));
    fireEvent.submit(document.querySelector('form')!);
    await waitFor(() => expect(outcome.success).toHaveBeenCalled());
    expect(await storedValue()).toEqual([{ value: stored }]);
  } finally {
    await executeSql(`UPDATE ${table} SET ${column} = ?`, [before.value as string]);
  }
});

describe('business profile', () => {
  test('saves the whole row with the edits; counters moved meanwhile stay where they are', async () => {
    const outcome = spyOnOutcome();
    renderRoute('/settings/business-profile');
    await waitFor(() => expect(field('business-name')).toBeTruthy());
    const before = (await getBusinessProfile())!;
    await executeSql("UPDATE business_profile SET invoice_next_number = 9, invoice_footer_notes = 'Changed elsewhere'");
    type('business-name', 'Karoo "Kitchens" & Co');
    type('business-invoice_prefix', 'BILL-');
    type('business-default_tax_rate', '14.5');
    await choose('business-default_currency', '$ USD — US Dollar');
    fireEvent.submit(saveButton('Save Changes').form!);
    await waitFor(() => expect(outcome.success).toHaveBeenCalledWith('Business profile saved'));
    const after = (await getBusinessProfile())!;
    expect(after).toEqual({
      ...before,
      name: 'Karoo "Kitchens" & Co',
      invoice_prefix: 'BILL-',
      default_tax_rate: 14.5,
      default_currency: 'USD',
      // The form writes back the notes it loaded; only the counters are left as stored.
      invoice_next_number: 9,
      updated_at: expect.stringMatching(/Z$/),
    });
  });

  test('an emptied number field fails the save, changes nothing and keeps the input', async () => {
    const outcome = spyOnOutcome();
    renderRoute('/settings/business-profile');
    await waitFor(() => expect(field('business-payment_terms_days')).toBeTruthy());
    const before = await getBusinessProfile();
    type('business-city', 'Gqeberha');
    type('business-payment_terms_days', '');
    fireEvent.submit(saveButton('Save Changes').form!);
    await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Failed to save profile'));
    expect(await getBusinessProfile()).toEqual(before);
    expect(field('business-city').value).toBe('Gqeberha');
  });
});

describe('app settings', () => {
  test('stores the choices as their values: "None" as the empty text, Sunday as 0, and the amounts follow', async () => {
    const outcome = spyOnOutcome();
    renderApp('/settings/app');
    await waitFor(() => expect(field('app-thousand_separator')).toBeTruthy());
    await choose('app-thousand_separator', 'None (1234.56)');
    await choose('app-decimal_separator', 'Comma (1.234,56)');
    await choose('app-first_day_of_week', 'Sunday');
    await choose('app-pdf_page_size', 'US Letter (8.5 × 11 in)');
    fireEvent.change(screen.getByLabelText('Accent colour swatch'), { target: { value: '#d4a017' } });
    fireEvent.submit(saveButton('Save Settings').form!);
    await waitFor(() => expect(outcome.success).toHaveBeenCalledWith('Settings saved'));
    expect(await getAppSettings()).toMatchObject({
      thousand_separator: '',
      decimal_separator: ',',
      first_day_of_week: 0,
      pdf_page_size: 'LETTER',
      accent_color_hex: '#d4a017',
    });
    expect(field('app-thousand_separator').textContent).toBe('None (1234.56)');
    await waitFor(() => expect(document.documentElement.style.getPropertyValue('--primary')).toBe('43 80% 46%'));
  });

  test('a refused save shows the refusal in the toast and stores nothing', async () => {
    const outcome = spyOnOutcome();
    renderRoute('/settings/app');
    await waitFor(() => expect(field('app-quote_expiry_warning_days')).toBeTruthy());
    const before = await getAppSettings();
    type('app-quote_expiry_warning_days', '');
    fireEvent.submit(saveButton('Save Settings').form!);
    await waitFor(() => expect(outcome.error).toHaveBeenCalled());
    expect(outcome.error.mock.calls[0]).toEqual([
      expect.stringMatching(
        /^Failed to save settings: error returned from database: .*NOT NULL constraint failed: app_settings\.quote_expiry_warning_days/,
      ),
      { description: undefined },
    ]);
    expect(await getAppSettings()).toEqual(before);
  });
});

describe('the data reset', () => {
  async function openResetDialog() {
    await waitFor(() => expect(screen.getByRole('button', { name: 'Reset Data' })).toBeTruthy());
    fireEvent.click(screen.getByRole('button', { name: 'Reset Data' }));
    return screen.getByRole('button', { name: 'Yes, delete everything' }) as HTMLButtonElement;
  }

  test('a failed reset says so and leaves the dialog open with the text typed', async () => {
    const outcome = spyOnOutcome();
    const { router } = renderRoute('/settings/app');
    const confirm = await openResetDialog();
    fireEvent.change(screen.getByPlaceholderText('RESET'), { target: { value: 'RESET' } });
    setInvokeTransport(() =>
      Promise.reject('error returned from database: (code: 8) attempt to write a readonly database'),
    );
    fireEvent.click(confirm);
    await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Reset failed — please try again'));
    expect((screen.getByPlaceholderText('RESET') as HTMLInputElement).value).toBe('RESET');
    expect(router.state.location.pathname).toBe('/settings/app');
  });

  test('while the reset runs nothing closes the dialog; its end is shown even after the screen was left', async () => {
    const outcome = spyOnOutcome();
    await insertCustomer('customer-reset', 'Thandi Mokoena');
    await executeSql(
      "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES ('invoice-reset', 'INV-0042', '2026-03-05', '2026-04-04', 'customer-reset', 'now', 'now')",
    );
    const { router } = renderRoute('/settings/app');
    const confirm = await openResetDialog();
    fireEvent.change(screen.getByPlaceholderText('RESET'), { target: { value: 'RESET' } });
    const release = holdStatements(database, /^DELETE FROM payments/);
    fireEvent.click(confirm);
    await waitFor(() => expect(confirm.disabled).toBe(true));

    const cancel = screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement;
    expect(cancel.disabled).toBe(true);
    fireEvent.click(cancel);
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.getByRole('alertdialog')).toBeTruthy();

    // Back to the dashboard, which reads the book as it still is.
    await act(() => router.navigate('/'));
    await waitFor(() => expect(screen.getByText('INV-0042')).toBeTruthy());
    release();
    await waitFor(() => expect(outcome.success).toHaveBeenCalledWith('All data has been cleared'));
    expect(router.state.location.pathname).toBe('/');
    await waitFor(() => expect(screen.queryByText('INV-0042')).toBeNull());
  });

  test('after a reset the theme stays as stored, and saved settings are still applied at once', async () => {
    const outcome = spyOnOutcome();
    await executeSql("UPDATE app_settings SET color_scheme = 'light'");
    const isDark = () => document.documentElement.classList.contains('dark');
    const { router } = renderApp('/settings/app');
    const confirm = await openResetDialog();
    expect(isDark()).toBe(false);
    const schemesShown: boolean[] = [];
    const watcher = new MutationObserver(() => schemesShown.push(isDark()));
    watcher.observe(document.documentElement, { attributeFilter: ['class'] });
    fireEvent.change(screen.getByPlaceholderText('RESET'), { target: { value: 'RESET' } });
    fireEvent.click(confirm);
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(outcome.success).toHaveBeenCalledWith('All data has been cleared');
    await act(() => router.navigate('/settings/app'));
    await waitFor(() => expect(field('app-color_scheme')).toBeTruthy());
    watcher.disconnect();
    // Cleared with the cache, the settings are read again; meanwhile the theme must not fall back.
    expect(schemesShown).not.toContain(true);

    await choose('app-color_scheme', 'Dark');
    fireEvent.submit(saveButton('Save Settings').form!);
    await waitFor(() => expect(outcome.success).toHaveBeenCalledWith('Settings saved'));
    await waitFor(() => expect(isDark()).toBe(true));
  });
});
