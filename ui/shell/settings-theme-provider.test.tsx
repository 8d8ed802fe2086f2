// @vitest-environment jsdom
import { notifyManager, QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, render, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { appSettingsQueryKey, useAppSettings } from '@/data/app-settings';
import { setInvokeTransport } from '@/data/bridge';
import { formatCurrency, setNumberSeparators } from '@/data/money';
import type { AppSettings } from '@/data/records';
import { SettingsThemeProvider } from './settings-theme-provider';

// Cache updates reach the provider at once instead of on the next tick.
notifyManager.setScheduler((notify) => notify());

/** A system appearance that the test can switch while the interface runs. */
function fakeSystemAppearance(prefersDark: boolean) {
  const listeners = new Set<(change: MediaQueryListEvent) => void>();
  const query = {
    matches: prefersDark,
    addEventListener: (_: string, listener: (change: MediaQueryListEvent) => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: (change: MediaQueryListEvent) => void) => listeners.delete(listener),
  };
  window.matchMedia = (() => query) as unknown as typeof window.matchMedia;
  return {
    switchTo(dark: boolean) {
      query.matches = dark;
      listeners.forEach((listener) => listener({ matches: dark } as MediaQueryListEvent));
    },
    listenerCount: () => listeners.size,
  };
}

function settings(values: Partial<AppSettings>): AppSettings {
  return {
    color_scheme: 'dark',
    accent_color_hex: '#007AFF',
    thousand_separator: ',',
    decimal_separator: '.',
    ...values,
  } as AppSettings;
}

function renderProvider(stored?: AppSettings | null) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  if (stored !== undefined) queryClient.setQueryData(appSettingsQueryKey, stored);
  render(
    <QueryClientProvider client={queryClient}>
      <SettingsThemeProvider>
        <p>content</p>
      </SettingsThemeProvider>
    </QueryClientProvider>,
  );
  return (next: AppSettings) => act(() => void queryClient.setQueryData(appSettingsQueryKey, next));
}

const root = document.documentElement;
const isDark = () => root.classList.contains('dark');
const primary = () => root.style.getPropertyValue('--primary');

beforeEach(() => {
  // A read that fails is logged; the cases below say when that matters.
  vi.spyOn(console, 'error').mockImplementation(() => {});
  root.className = 'dark';
  root.removeAttribute('style');
  setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' });
});
afterEach(() => {
  cleanup();
  setInvokeTransport(null);
  vi.restoreAllMocks();
});

describe('SettingsThemeProvider', () => {
  test.each([
    { what: 'no settings row', stored: null, dark: true, accent: '211 100% 50%', amount: 'R 1,234,567.50' },
    { what: 'settings not readable', stored: undefined, dark: true, accent: '211 100% 50%', amount: 'R 1,234,567.50' },
    {
      what: 'light, gold, European separators',
      stored: settings({
        color_scheme: 'light',
        accent_color_hex: '#D4A017',
        thousand_separator: '.',
        decimal_separator: ',',
      }),
      dark: false,
      accent: '43 80% 46%',
      amount: 'R 1.234.567,50',
    },
    {
      what: 'an empty separator and an empty accent',
      stored: settings({ accent_color_hex: '', thousand_separator: '' }),
      dark: true,
      accent: '211 100% 50%',
      amount: 'R 1234567.50',
    },
  ])('$what', async ({ stored, dark, accent, amount }) => {
    fakeSystemAppearance(false);
    root.classList.remove('dark');
    renderProvider(stored);
    // A read that fails settles asynchronously; the fallbacks are in force either way.
    await act(async () => {});
    expect(isDark()).toBe(dark);
    expect(primary()).toBe(accent);
    expect(formatCurrency(1234567.5)).toBe(amount);
  });

  test('screens wait for the first read, so their amounts never show the default separators', () => {
    fakeSystemAppearance(false);
    setInvokeTransport(() => new Promise(() => {}));
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
    const Amount = () => <p>{formatCurrency(1234.5)}</p>;
    render(
      <QueryClientProvider client={queryClient}>
        <SettingsThemeProvider>
          <Amount />
        </SettingsThemeProvider>
      </QueryClientProvider>,
    );
    expect(screen.queryByText(/^R /)).toBeNull();
    act(
      () =>
        void queryClient.setQueryData(
          appSettingsQueryKey,
          settings({ thousand_separator: '.', decimal_separator: ',' }),
        ),
    );
    expect(screen.getByText(/^R /).textContent).toBe('R 1.234,50');
  });

  test('a settings read that fails draws the screens with the defaults, logs it and stays drawn while read again', async () => {
    fakeSystemAppearance(false);
    const logged = vi.mocked(console.error);
    const unreadable = 'error returned from database: (code: 1) no such table: app_settings';
    let reads = 0;
    setInvokeTransport(() => {
      reads += 1;
      return Promise.reject(unreadable);
    });
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: 0 } } });
    let mounts = 0;
    // Like the sidebar: a screen that reads the settings too, which reads them again when it mounts.
    function Screen() {
      useAppSettings();
      useLayoutEffect(() => void (mounts += 1), []);
      return <p>{formatCurrency(1234.5)}</p>;
    }
    render(
      <QueryClientProvider client={queryClient}>
        <SettingsThemeProvider>
          <Screen />
        </SettingsThemeProvider>
      </QueryClientProvider>,
    );
    expect(await screen.findByText('R 1,234.50')).toBeTruthy();
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(screen.getByText('R 1,234.50')).toBeTruthy();
    expect({ mounts, reads }).toEqual({ mounts: 1, reads: 2 });
    expect(isDark()).toBe(true);
    expect(logged).toHaveBeenCalledWith(expect.stringContaining('app settings'), unreadable);
  });

  test('settings that arrive later are applied at once', () => {
    fakeSystemAppearance(true);
    const store = renderProvider(settings({ color_scheme: 'dark' }));
    store(settings({ color_scheme: 'light', accent_color_hex: '#FFF' }));
    expect(isDark()).toBe(false);
    expect(root.style.getPropertyValue('--primary-foreground')).toBe('222 21% 6.5%');
  });

  test('"system" follows the system appearance live, and stops when another scheme is stored', () => {
    const system = fakeSystemAppearance(true);
    const store = renderProvider(settings({ color_scheme: 'system' }));
    expect(isDark()).toBe(true);
    system.switchTo(false);
    expect(isDark()).toBe(false);
    system.switchTo(true);
    expect(isDark()).toBe(true);

    store(settings({ color_scheme: 'dark' }));
    expect(system.listenerCount()).toBe(0);
    system.switchTo(false);
    expect(isDark()).toBe(true);
  });
});
