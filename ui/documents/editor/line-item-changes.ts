import type { ProductOption } from '@/data/product-options';
import { newLineItem, type EditableLineItem } from '@/documents/lines/line-items';

/** The number fields a user types into on a line. */
export type NumericLineField = 'quantity' | 'unit_price' | 'discount_percent' | 'tax_rate';

/** Fills a line from a product; the quantity and the line discount stay. */
export function withProduct(line: EditableLineItem, product: ProductOption): EditableLineItem {
  return {
    ...line,
    product_id: product.id,
    item_description: product.item_description || product.name,
    unit_price: product.unit_price,
    unit: product.unit,
    tax_rate: product.tax_rate,
    is_tax_inclusive: product.is_tax_inclusive === 1,
  };
}

/** The picker's choice: a product fills the line, null only unlinks it and keeps what was filled in. */
export function withProductChoice(line: EditableLineItem, product: ProductOption | null): EditableLineItem {
  return product ? withProduct(line, product) : { ...line, product_id: null };
}

/** The list with one line replaced; every other line stays the same object. */
export function changeLine(
  items: readonly EditableLineItem[],
  key: string,
  change: (line: EditableLineItem) => EditableLineItem,
): EditableLineItem[] {
  return items.map((line) => (line._key === key ? change(line) : line));
}

export function removeLine(items: readonly EditableLineItem[], key: string): EditableLineItem[] {
  return items.filter((line) => line._key !== key);
}

export function appendBlankLine(items: readonly EditableLineItem[]): EditableLineItem[] {
  return [...items, newLineItem()];
}
