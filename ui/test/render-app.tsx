// Draws the route table inside the settings applier, as the running program does, so a test sees
// the theme and separators that the stored settings give. Queries are not retried.
import { QueryClient } from '@tanstack/react-query';
import { SettingsThemeProvider } from '@/shell/settings-theme-provider';
import { mountRoutes } from './mount-routes';
import './render-route';

// jsdom has no media queries; the stored scheme "system" asks one. A system in light appearance.
function lightSystemAppearance(query: string): MediaQueryList {
  return { matches: false, media: query, addEventListener() {}, removeEventListener() {} } as unknown as MediaQueryList;
}

/** Needs a DOM: use it from files marked `@vitest-environment jsdom`. */
export function renderApp(path: string) {
  window.matchMedia ??= lightSystemAppearance;
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return mountRoutes(queryClient, path, (routes) => <SettingsThemeProvider>{routes}</SettingsThemeProvider>);
}
