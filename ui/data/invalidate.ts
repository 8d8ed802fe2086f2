import { useMutation, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { staleAlong } from './query-keys';

/** The keys with those that go stale along with them, each once, in order. */
export function withKeysStaleAlong(keys: readonly QueryKey[]): QueryKey[] {
  const all = keys.flatMap((key) => [key, ...(staleAlong.get(String(key[0])) ?? [])]);
  return all.filter((key, index) => all.findIndex((other) => JSON.stringify(other) === JSON.stringify(key)) === index);
}

/**
 * Marks the keys, and those that go stale along with them, stale (prefix match) and refetches
 * those in use, without waiting for the refetches.
 */
export function useInvalidate() {
  const queryClient = useQueryClient();
  return (keys: readonly QueryKey[]) => {
    for (const queryKey of withKeysStaleAlong(keys)) void queryClient.invalidateQueries({ queryKey });
  };
}

/** A mutation that, after it succeeded, marks the keys it names for its result and input stale. */
export function useInvalidatingMutation<Input, Output>(
  run: (input: Input) => Promise<Output>,
  keys: (output: Output, input: Input) => readonly QueryKey[],
) {
  const invalidate = useInvalidate();
  return useMutation({ mutationFn: run, onSuccess: (output, input) => invalidate(keys(output, input)) });
}
