// Runs one mutation hook inside a fresh query cache and reports which keys it invalidated and reset.
import { QueryClient, QueryClientProvider, type QueryKey } from '@tanstack/react-query';
import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { vi } from 'vitest';

export type MutationOutcome<Output> = ({ value: Output } | { error: unknown }) & {
  keys: QueryKey[];
  resetKeys: QueryKey[];
};

/** Needs a DOM: use it from files marked `@vitest-environment jsdom`. */
export async function mutateWith<Input, Output>(
  hook: () => { mutateAsync: (input: Input) => Promise<Output> },
  input: Input,
): Promise<MutationOutcome<Output>> {
  const queryClient = new QueryClient();
  const invalidate = vi.spyOn(queryClient, 'invalidateQueries');
  const reset = vi.spyOn(queryClient, 'resetQueries');
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  const { result, unmount } = renderHook(hook, { wrapper });
  const outcome = await result.current.mutateAsync(input).then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  unmount();
  const keysOf = (calls: unknown[][]) =>
    calls.map(([filters]) => (filters as { queryKey?: QueryKey } | undefined)?.queryKey ?? []);
  return { ...outcome, keys: keysOf(invalidate.mock.calls), resetKeys: keysOf(reset.mock.calls) };
}
