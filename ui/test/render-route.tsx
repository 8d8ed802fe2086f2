// Draws the real route table at a location inside a fresh query cache, as the running program does.
import { QueryClient } from '@tanstack/react-query';
import { configure, screen } from '@testing-library/react';
import { vi } from 'vitest';
import { screenQueryCache } from '@/shell/query-client';
import { mountRoutes } from './mount-routes';

// Screens read the real database; on a loaded machine a refetch may take seconds, not the default one.
configure({ asyncUtilTimeout: 10_000 });
vi.setConfig({ testTimeout: 30_000 });

/** Needs a DOM: use it from files marked `@vitest-environment jsdom`. Queries are not retried. */
export function renderRoute(path: string) {
  return mountRoutes(
    new QueryClient({ queryCache: screenQueryCache(), defaultOptions: { queries: { retry: false } } }),
    path,
  );
}

/** `renderRoute`, answered once `text` is on the screen. */
export async function renderRouteShowing(path: string, text: string) {
  const rendered = renderRoute(path);
  await screen.findByText(text);
  return rendered;
}
