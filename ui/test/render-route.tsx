// Draws the real route table at a location inside a fresh query cache, as the running program does.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { configure, render } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { vi } from 'vitest';
import { appRoutes } from '@/app-routes';
import { screenQueryCache } from '@/shell/query-client';

// Screens read the real database; on a loaded machine a refetch may take seconds, not the default one.
configure({ asyncUtilTimeout: 10_000 });
vi.setConfig({ testTimeout: 30_000 });

/** Needs a DOM: use it from files marked `@vitest-environment jsdom`. Queries are not retried. */
export function renderRoute(path: string) {
  const queryClient = new QueryClient({ queryCache: screenQueryCache(), defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter(appRoutes, { initialEntries: [path] });
  render(
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { router, queryClient };
}
