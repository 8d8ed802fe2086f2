import { useState } from 'react';
import type { Product } from '@/data/records';
import { useProduct } from './product-data';

export interface StoredProduct {
  /** The row as it first arrived; undefined while it loads, when creating, or when it is missing. */
  product: Product | undefined;
  /** The first read answered with no row, or failed before any row arrived. */
  missing: boolean;
}

/**
 * The product an editor works on. Once a row has arrived it stays: a background re-read that fails
 * or finds nothing never takes the form, and what was typed, away.
 */
export function useStoredProduct(id: string | undefined): StoredProduct {
  const query = useProduct(id);
  const [kept, setKept] = useState<Product>();
  const current = kept?.id === id ? kept : undefined;
  if (query.data && !current) setKept(query.data);
  const product = current ?? query.data ?? undefined;
  const missing = Boolean(id) && !product && (query.isError || query.isSuccess);
  return { product, missing };
}
