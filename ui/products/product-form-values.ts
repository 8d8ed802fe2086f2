import type { Product } from '@/data/records';
import type { ProductChanges } from './product-data';
import { fallbackTaxRate } from './default-tax-rate';

/** Every field of the editor; in edit mode the stored row's other columns ride along unchanged. */
export type ProductFormValues = ProductChanges & { is_archived: number };

export function newProductValues(): ProductFormValues {
  return {
    name: '',
    product_description: '',
    sku: '',
    type: 'service',
    unit_price: 0,
    unit: '',
    cost: 0,
    tax_rate: fallbackTaxRate,
    is_tax_inclusive: 0,
    stock_tracked: 0,
    stock_on_hand: 0,
    stock_reorder_point: 0,
    category_id: null,
    is_archived: 0,
  };
}

export function storedProductValues(product: Product): ProductFormValues {
  return { ...product };
}
