import { hashKey, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useEffect, useReducer } from 'react';

/**
 * Clearing the whole cache (the data reset) takes the query that a mounted reader listens to out of
 * the cache, and the reader would follow nothing until it happened to draw again: settings saved
 * after a reset would not be applied. Drawing again as soon as the key is removed attaches the
 * reader to a fresh query, which reads the row anew.
 */
export function useFollowAfterClear(queryKey: QueryKey): void {
  const queryClient = useQueryClient();
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const hash = hashKey(queryKey);
  useEffect(
    () =>
      queryClient.getQueryCache().subscribe((event) => {
        if (event.type === 'removed' && event.query.queryHash === hash) redraw();
      }),
    [queryClient, hash],
  );
}
