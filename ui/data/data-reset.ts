import { useMutation, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { executeAllOrNothing } from './all-or-nothing';

// Children before parents: invoices refer to contacts with ON DELETE RESTRICT and lines to products,
// so in this order no statement meets a foreign key.
export const resetStatements = [
  'DELETE FROM payments',
  'DELETE FROM line_items',
  'DELETE FROM invoices',
  'DELETE FROM quotes',
  'DELETE FROM purchase_orders',
  'DELETE FROM expenses',
  'DELETE FROM contacts',
  'DELETE FROM products',
  'UPDATE business_profile SET invoice_next_number = 1, quote_next_number = 1, purchase_order_next_number = 1',
] as const;

/** Deletes all business data, all or nothing; categories, the profile's details and the app settings stay. */
export function resetAllData(): Promise<void> {
  return executeAllOrNothing(resetStatements.map((sql) => ({ sql, params: [] })));
}

/**
 * Drops every cached query. A mounted screen holds on to its query, which left the cache with any
 * answer still on its way (read before the reset), and would go on showing deleted rows: each is
 * given a fresh query of its key, which reads afresh. Until it has, a screen that keeps what it
 * showed (the settings, which the reset does not touch) keeps it.
 */
function clearCache(queryClient: QueryClient): void {
  const mounted = queryClient
    .getQueryCache()
    .getAll()
    .flatMap((query) => query.observers);
  queryClient.clear();
  for (const observer of mounted) observer.setOptions(observer.options);
}

interface ResetOutcome {
  onSuccess?(): void;
  onError?(error: unknown): void;
}

/**
 * On success every cached query is dropped, so each screen reads afresh. The outcome's callbacks
 * belong to the mutation rather than to one call of it, so they run also when the screen that
 * started the reset has been left meanwhile.
 */
export function useResetAllData(outcome: ResetOutcome = {}) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: resetAllData,
    onSuccess: () => {
      clearCache(queryClient);
      outcome.onSuccess?.();
    },
    onError: (error) => outcome.onError?.(error),
  });
}
