// Draws the route table inside the settings applier, as the running program does, so a test sees
// the theme and separators that the stored settings give. Queries are not retried.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { appRoutes } from '@/app-routes';
import { SettingsThemeProvider } from '@/shell/settings-theme-provider';
import './render-route';

// jsdom has no media queries; the stored scheme "system" asks one. A system in light appearance.
function lightSystemAppearance(query: string): MediaQueryList {
  return { matches: false, media: query, addEventListener() {}, removeEventListener() {} } as unknown as MediaQueryList;
}

/** Needs a DOM: use it from files marked `@vitest-environment jsdom`. */
export function renderApp(path: string) {
  window.matchMedia ??= lightSystemAppearance;
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter(appRoutes, { initialEntries: [path] });
  render(
    <QueryClientProvider client={queryClient}>
      <SettingsThemeProvider>
        <RouterProvider router={router} />
      </SettingsThemeProvider>
    </QueryClientProvider>,
  );
  return { router, queryClient };
}
