import { useMutation, useQueryClient } from '@tanstack/react-query';
import { executeSql } from './database';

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

/**
 * Deletes all business data; categories, the profile's details and the app settings stay. There is no
 * transaction: a failing statement stops the sequence, and running the reset again completes it.
 */
export async function resetAllData(): Promise<void> {
  for (const statement of resetStatements) await executeSql(statement);
}

/** On success every cached query is dropped, so each screen reads afresh when it is next shown. */
export function useResetAllData() {
  const queryClient = useQueryClient();
  return useMutation({ mutationFn: resetAllData, onSuccess: () => queryClient.clear() });
}
