import { useMutation, useQueryClient, type QueryKey } from '@tanstack/react-query';

/** Marks the keys stale (prefix match) and refetches those in use, without waiting for the refetches. */
export function useInvalidate() {
  const queryClient = useQueryClient();
  return (keys: readonly QueryKey[]) => {
    for (const queryKey of keys) void queryClient.invalidateQueries({ queryKey });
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
