export const systemDarkQuery = '(prefers-color-scheme: dark)';

export function setDarkClass(dark: boolean): void {
  document.documentElement.classList.toggle('dark', dark);
}

/** "dark" and "light" are fixed; any other value follows the system's preference as it is now. */
export function applyColorScheme(scheme: string): void {
  if (scheme === 'dark') setDarkClass(true);
  else if (scheme === 'light') setDarkClass(false);
  else setDarkClass(window.matchMedia(systemDarkQuery).matches);
}
