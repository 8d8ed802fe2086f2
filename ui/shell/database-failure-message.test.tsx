// @vitest-environment jsdom
import { focusManager, notifyManager, QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeTransport } from '@/data/bridge';
import { DatabaseFailureMessage } from './database-failure-message';

notifyManager.setScheduler((notify) => notify());
afterEach(() => {
  cleanup();
  setInvokeTransport(null);
});

const failure = { cause: 'load', error: 'error returned from database: (code: 26) file is not a database' } as const;
const generalWords = 'or $XDG_CONFIG_HOME/za.co.quorvex.app/brellin.db when XDG_CONFIG_HOME is set';

function showMessage(transport: InvokeTransport, queryClient = new QueryClient()) {
  const asked = vi.fn(transport);
  setInvokeTransport(asked);
  const draw = () =>
    render(
      <QueryClientProvider client={queryClient}>
        <DatabaseFailureMessage failure={failure} />
      </QueryClientProvider>,
    );
  const view = draw();
  return { asked, view, draw };
}

const fileText = () => document.querySelector('[data-slot=database-failure-file]')?.textContent;
const generalWordsShown = () => screen.queryByText(generalWords) !== null;

test.each([
  { home: 'the usual folder', directory: '/home/thandi/.config/za.co.quorvex.app' },
  { home: 'a folder with blanks and accents', directory: "/home/Zoë O'Neil/my config/za.co.quorvex.app" },
])('shows the exact file in $home, once the native side has said where', async ({ directory }) => {
  const { asked } = showMessage(() => Promise.resolve(directory));
  await vi.waitFor(() => expect(fileText()).toBe(`${directory}/brellin.db`));
  expect(generalWordsShown()).toBe(false);
  expect(asked.mock.calls.map(([command, args]) => [command, args])).toEqual([
    ['plugin:path|resolve_directory', { directory: 'appConfig' }],
  ]);
});

test.each([
  { answer: 'a refusal', transport: () => Promise.reject('Command plugin:path|resolve_directory not found') },
  { answer: 'no text', transport: () => Promise.resolve(null) },
  { answer: 'a relative path', transport: () => Promise.resolve('.config/za.co.quorvex.app') },
])('keeps the general words after $answer', async ({ transport }) => {
  const { asked } = showMessage(transport);
  await vi.waitFor(() => expect(asked).toHaveBeenCalled());
  await act(() => Promise.resolve());
  expect(fileText()).toBe('~/.config/za.co.quorvex.app/brellin.db');
  expect(generalWordsShown()).toBe(true);
});

test('shows the general words while the answer is outstanding, then the file', async () => {
  let answer: (directory: string) => void = () => {};
  showMessage(() => new Promise((resolve) => (answer = resolve)));
  expect(fileText()).toBe('~/.config/za.co.quorvex.app/brellin.db');
  expect(generalWordsShown()).toBe(true);
  act(() => answer('/home/thandi/.config/za.co.quorvex.app'));
  await vi.waitFor(() => expect(fileText()).toBe('/home/thandi/.config/za.co.quorvex.app/brellin.db'));
});

test.each([
  { outcome: 'an answer', transport: () => Promise.resolve('/home/thandi/.config/za.co.quorvex.app') },
  { outcome: 'a failure', transport: () => Promise.reject('Command plugin:path|resolve_directory not found') },
])('after $outcome the message asks no more, drawn again or with the window back in focus', async ({ transport }) => {
  const { asked, view, draw } = showMessage(transport);
  await vi.waitFor(() => expect(asked).toHaveBeenCalledOnce());
  await act(() => Promise.resolve());
  view.unmount();
  draw();
  act(() => {
    focusManager.setFocused(false);
    focusManager.setFocused(true);
  });
  await act(() => Promise.resolve());
  expect(asked).toHaveBeenCalledOnce();
});
