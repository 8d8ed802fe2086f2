// @vitest-environment jsdom
import { notifyManager, QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import type { ContactRole } from '@/data/records';
import { stubMissingDomApis } from '@/test/dom-stubs';
import { contactOptionsKey, type ContactOption } from '@/data/contact-options';
import { ContactPicker } from './contact-picker';

notifyManager.setScheduler((notify) => notify());

beforeAll(stubMissingDomApis);
afterEach(cleanup);

const option = (id: string, display_name: string, company_name = '', email = ''): ContactOption => ({
  id,
  display_name,
  company_name,
  email,
});

const clients = [
  option('c1', 'Thandi Mokoena', 'Mokoena Holdings', 'thandi@example.co.za'),
  option('c2', 'Sam Smith', '', 'sam@first.co.za'),
  option('c3', 'Sam Smith', '', 'sam@second.co.za'),
  option('c4', "O'Neil Ltd", '', ''),
];

interface PickerSetup {
  value?: string | null;
  options?: ContactOption[];
  role?: ContactRole;
}

function renderPicker({ value = null, options = clients, role = 'client' }: PickerSetup = {}) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } });
  queryClient.setQueryData(contactOptionsKey(role), options);
  const onChange = vi.fn();
  function Harness() {
    const [chosen, setChosen] = useState<string | null>(value);
    return (
      <ContactPicker
        role={role}
        value={chosen}
        onChange={(id) => {
          onChange(id);
          setChosen(id);
        }}
      />
    );
  }
  render(
    <QueryClientProvider client={queryClient}>
      <Harness />
    </QueryClientProvider>,
  );
  return { onChange };
}

const trigger = () => document.querySelector<HTMLButtonElement>('[data-slot=contact-picker]')!;
const open = () => fireEvent.click(trigger());
const entries = () => [...document.querySelectorAll('[data-slot=command-item]')];
const entryTexts = () => entries().map((entry) => entry.textContent);
const checkedTexts = () =>
  entries()
    .filter((entry) => entry.querySelector('svg.opacity-100'))
    .map((entry) => entry.textContent);
const search = (text: string) => fireEvent.change(screen.getByPlaceholderText('Search…'), { target: { value: text } });

describe('ContactPicker', () => {
  test('the closed button names the chosen contact, or the placeholder', () => {
    renderPicker({ value: 'c1' });
    expect(trigger().textContent).toBe('Thandi Mokoena');
    expect(trigger().getAttribute('aria-expanded')).toBe('false');
    cleanup();
    renderPicker({ value: 'archived-or-unknown' });
    expect(trigger().textContent).toBe('Select contact…');
  });

  test.each([
    {
      what: 'a chosen contact is checked, below "Clear selection"; equal names are told apart by email',
      value: 'c3',
      options: clients,
      texts: [
        'Clear selection',
        'Thandi Mokoenathandi@example.co.za',
        'Sam Smithsam@first.co.za',
        'Sam Smithsam@second.co.za',
        "O'Neil Ltd",
      ],
      checked: ['Sam Smithsam@second.co.za'],
    },
    {
      what: 'an unknown value checks nothing',
      value: 'gone',
      options: clients.slice(0, 1),
      texts: ['Clear selection', 'Thandi Mokoenathandi@example.co.za'],
      checked: [],
    },
    { what: 'no options and no value', value: null, options: [], texts: [], checked: [] },
    { what: 'no options with a value', value: 'gone', options: [], texts: ['Clear selection'], checked: [] },
  ])('$what', ({ value, options, texts, checked }) => {
    renderPicker({ value, options });
    open();
    expect(trigger().getAttribute('aria-expanded')).toBe('true');
    expect(entryTexts()).toEqual(texts);
    expect(checkedTexts()).toEqual(checked);
    expect(screen.queryByText('No contacts found.') !== null).toBe(texts.length === 0);
  });

  test.each([
    { typed: 'holdings', found: ['Thandi Mokoenathandi@example.co.za'] },
    { typed: 'second', found: ['Sam Smithsam@second.co.za'] },
    { typed: "o'n", found: ["O'Neil Ltd"] },
    // The id is never matched: "c4" is nobody's text.
    { typed: 'c4', found: [] },
    { typed: 'zzz', found: [] },
  ])('searching $typed', ({ typed, found }) => {
    renderPicker();
    open();
    search(typed);
    expect(entryTexts()).toEqual(found);
    expect(screen.queryByText('No contacts found.') !== null).toBe(found.length === 0);
  });

  test('choosing hands over the id and closes; a fresh opening starts with an empty search', () => {
    const { onChange } = renderPicker();
    open();
    search('sam');
    fireEvent.click(screen.getByText('sam@first.co.za'));
    expect(onChange).toHaveBeenLastCalledWith('c2');
    expect(trigger().getAttribute('aria-expanded')).toBe('false');
    expect(trigger().textContent).toBe('Sam Smith');

    open();
    expect((screen.getByPlaceholderText('Search…') as HTMLInputElement).value).toBe('');
    fireEvent.click(screen.getByText('sam@first.co.za'));
    expect(onChange).toHaveBeenCalledTimes(2);
    expect(onChange).toHaveBeenLastCalledWith('c2');

    open();
    fireEvent.click(screen.getByText('Clear selection'));
    expect(onChange).toHaveBeenLastCalledWith(null);
    expect(trigger().textContent).toBe('Select contact…');
  });

  test('Enter chooses the highlighted entry', () => {
    const { onChange } = renderPicker();
    open();
    const input = screen.getByPlaceholderText('Search…');
    search('thandi');
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(onChange).toHaveBeenLastCalledWith('c1');
  });
});
