import { useQueryClient, type QueryKey } from '@tanstack/react-query';

/** Marks the keys stale (prefix match) and refetches those in use, without waiting for the refetches. */
export function useInvalidate() {
  const queryClient = useQueryClient();
  return (keys: readonly QueryKey[]) => {
    for (const queryKey of keys) void queryClient.invalidateQueries({ queryKey });
  };
}
