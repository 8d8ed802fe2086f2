import { useMutation, useQueryClient } from '@tanstack/react-query';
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

/** On success every cached query is dropped, so each screen reads afresh when it is next shown. */
export function useResetAllData() {
  const queryClient = useQueryClient();
  return useMutation({ mutationFn: resetAllData, onSuccess: () => queryClient.clear() });
}
