import { useEffect, useLayoutEffect, useState, type ReactNode } from 'react';
import { useAppSettings } from '@/data/app-settings';
import { setNumberSeparators } from '@/data/money';
import { applyAccentColor, fallbackAccentColor } from './accent-color';
import { applyColorScheme, setDarkClass, systemDarkQuery } from './color-scheme';

/**
 * Applies the stored colour scheme, separators and accent; until the settings load, dark, "," "." and
 * the default accent. The screens wait for that first read (it is one local row), because an amount
 * already drawn keeps the separators it was drawn with; but only until it has settled: a read that
 * fails leaves the defaults in force, and the frame is drawn with them.
 */
export function SettingsThemeProvider({ children }: { children: ReactNode }) {
  const { data: settings, isPending, error } = useAppSettings();
  // A failed query without data goes back to pending while it is read again: stay drawn.
  const [settled, setSettled] = useState(!isPending);
  if (!settled && !isPending) setSettled(true);
  // Only a missing record falls back: a stored empty separator is a choice ("None").
  const scheme = settings ? settings.color_scheme : 'dark';
  const accent = settings ? settings.accent_color_hex : fallbackAccentColor;
  const thousandSeparator = settings ? settings.thousand_separator : ',';
  const decimalSeparator = settings ? settings.decimal_separator : '.';

  // Set while rendering, so that the screens drawn below in this same pass already use them.
  setNumberSeparators({ thousandSeparator, decimalSeparator });

  useLayoutEffect(() => {
    applyColorScheme(scheme);
    applyAccentColor(accent);
    if (scheme !== 'system') return;
    const systemDark = window.matchMedia(systemDarkQuery);
    const follow = (change: MediaQueryListEvent) => setDarkClass(change.matches);
    systemDark.addEventListener('change', follow);
    return () => systemDark.removeEventListener('change', follow);
  }, [scheme, accent]);

  useEffect(() => {
    if (error) console.error('Could not read the app settings; the defaults apply:', error);
  }, [error]);

  return settled ? children : null;
}
