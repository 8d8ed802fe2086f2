// The real route table at a location, inside the given query cache.
import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { appRoutes } from '@/app-routes';

/** Needs a DOM. `around` wraps the router inside the cache, as the program's providers do. */
export function mountRoutes(queryClient: QueryClient, path: string, around = (routes: ReactNode) => routes) {
  const router = createMemoryRouter(appRoutes, { initialEntries: [path] });
  render(<QueryClientProvider client={queryClient}>{around(<RouterProvider router={router} />)}</QueryClientProvider>);
  return { router, queryClient };
}
