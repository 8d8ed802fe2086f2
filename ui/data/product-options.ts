import { useQuery } from '@tanstack/react-query';
import { selectRows } from './database';

/** One choice of the product picker: an active product, its description under the line's name. */
export interface ProductOption {
  id: string;
  name: string;
  sku: string;
  unit_price: number;
  unit: string;
  tax_rate: number;
  /** The stored 1 or 0. */
  is_tax_inclusive: number;
  item_description: string;
}

/** Every active product, by name without regard to ASCII case; no limit. */
export function listProductOptions(): Promise<ProductOption[]> {
  return selectRows<ProductOption>(
    'SELECT id, name, sku, unit_price, unit, tax_rate, is_tax_inclusive, product_description as item_description ' +
      'FROM products WHERE is_archived = 0 ORDER BY name COLLATE NOCASE',
  );
}

// The product saves invalidate this key, so the pickers offer what was just saved.
export const productOptionsQueryKey = ['product-options'] as const;

/** One cached read shared by every picker on the screen. */
export function useProductOptions() {
  return useQuery({ queryKey: productOptionsQueryKey, queryFn: listProductOptions });
}
