import { useState } from 'react';
import type { Product } from '@/data/records';
import { useProduct } from './product-data';

/**
 * What the editor shows for the product it edits: the form with saving disabled while "loading";
 * the form once "loaded"; no form when the first read found no row ("missing") or failed ("failed").
 */
export type StoredProduct =
  | { status: 'loading' }
  | { status: 'loaded'; record: Product }
  | { status: 'missing' }
  | { status: 'failed'; error: unknown };

/**
 * The first row that arrives stays for good: a background re-read that fails or finds nothing never
 * takes the form, or what was typed into it, away. Another id starts afresh.
 */
export function useStoredProduct(id: string): StoredProduct {
  const query = useProduct(id);
  const [first, setFirst] = useState<Product | null>(null);
  const kept = first?.id === id ? first : null;
  if (!kept && query.data) setFirst(query.data);
  const record = kept ?? query.data;
  if (record) return { status: 'loaded', record };
  if (query.isError) return { status: 'failed', error: query.error };
  return query.isSuccess ? { status: 'missing' } : { status: 'loading' };
}
