import type { SqlValue } from '@/data/database';
import type { LineItem } from '@/data/records';

/** The eight stored values of a line, in the order the line insert writes them; the flag as 1 or 0. */
export type LineValues = Pick<
  LineItem,
  'product_id' | 'item_description' | 'quantity' | 'unit_price' | 'unit' | 'tax_rate' | 'is_tax_inclusive' | 'discount_percent'
>;

/** One document line as the editors, totals and documents hold it. `_key` is never stored. */
export interface EditableLineItem extends Omit<LineValues, 'is_tax_inclusive'> {
  _key: string;
  is_tax_inclusive: boolean;
}

export interface DocumentTotals {
  subtotal: number;
  docDiscount: number;
  taxableAmount: number;
  taxTotal: number;
  total: number;
}

export function newLineItem(): EditableLineItem {
  return {
    _key: crypto.randomUUID(),
    product_id: null,
    item_description: '',
    quantity: 1,
    unit_price: 0,
    unit: '',
    tax_rate: 15,
    is_tax_inclusive: false,
    discount_percent: 0,
  };
}

function fromStoredLine(row: LineItem, key: string): EditableLineItem {
  return {
    _key: key,
    product_id: row.product_id,
    item_description: row.item_description,
    quantity: row.quantity,
    unit_price: row.unit_price,
    unit: row.unit,
    tax_rate: row.tax_rate,
    // Only the integer 1 is inclusive, exactly as the SQL line amount reads it.
    is_tax_inclusive: row.is_tax_inclusive === 1,
    discount_percent: row.discount_percent,
  };
}

/** Lines for an editor; no rows give one blank line at the default tax rate. */
export function toEditableLineItems(rows: readonly LineItem[], defaultTaxRate: number): EditableLineItem[] {
  if (rows.length === 0) return [{ ...newLineItem(), tax_rate: defaultTaxRate }];
  return rows.map((row) => fromStoredLine(row, crypto.randomUUID()));
}

/** Lines for detail screens and documents, keyed by their stored id. */
export function toDisplayLineItems(rows: readonly LineItem[]): EditableLineItem[] {
  return rows.map((row) => fromStoredLine(row, row.id));
}

export function toLineValues(items: readonly EditableLineItem[]): LineValues[] {
  return items.map(({ _key, is_tax_inclusive, ...values }) => ({ ...values, is_tax_inclusive: is_tax_inclusive ? 1 : 0 }));
}

export function lineNetAmount(item: EditableLineItem): number {
  const discountedPrice = item.unit_price * (1 - item.discount_percent / 100);
  const amount = item.quantity * discountedPrice;
  // An inclusive price has its VAT taken out by division.
  return item.is_tax_inclusive ? amount / (1 + item.tax_rate / 100) : amount;
}

export function lineTaxAmount(item: EditableLineItem): number {
  return lineNetAmount(item) * (item.tax_rate / 100);
}

export function lineGrossAmount(item: EditableLineItem): number {
  return lineNetAmount(item) + lineTaxAmount(item);
}

/** The figures of a document, unrounded; the document discount lowers both the base and the VAT. */
export function calculateDocumentTotals(items: readonly EditableLineItem[], discountPercent: number): DocumentTotals {
  const factor = 1 - discountPercent / 100;
  let subtotal = 0;
  let taxTotal = 0;
  for (const item of items) {
    const net = lineNetAmount(item);
    subtotal += net;
    taxTotal += net * factor * (item.tax_rate / 100);
  }
  const docDiscount = subtotal * (discountPercent / 100);
  const taxableAmount = subtotal - docDiscount;
  return { subtotal, docDiscount, taxableAmount, taxTotal, total: taxableAmount + taxTotal };
}

/**
 * The gross amount of one `line_items` row aliased `li`, as every list and the dashboard sum it.
 * It applies no document discount.
 */
export const sqlLineAmount =
  'CASE li.is_tax_inclusive WHEN 1 ' +
  'THEN li.quantity * li.unit_price * (1 - li.discount_percent/100.0) ' +
  'ELSE li.quantity * li.unit_price * (1 - li.discount_percent/100.0) * (1 + li.tax_rate/100.0) END';

export type LineParentColumn = 'invoice_id' | 'quote_id' | 'purchase_order_id';

/** A document's SQL total: the sum of `sqlLineAmount` over its lines, 0 without lines. */
export function sqlDocumentTotal(parentColumn: LineParentColumn, parentId: `${string}.id`): string {
  return `COALESCE((SELECT SUM(${sqlLineAmount}) FROM line_items li WHERE li.${parentColumn} = ${parentId}), 0)`;
}

/**
 * The one statement that writes a document's lines: fresh ids, `sort_order` from 0 in list order,
 * `now` as `created_at`. Null when there are no lines, so nothing is sent.
 */
export function lineItemsInsert(
  parentColumn: LineParentColumn,
  parentId: string,
  lines: readonly LineValues[],
  now: string,
): { sql: string; params: SqlValue[] } | null {
  if (lines.length === 0) return null;
  const ids = lines.map(() => crypto.randomUUID());
  const sql =
    `INSERT INTO line_items (id, ${parentColumn}, product_id, item_description, quantity, unit_price, ` +
    'unit, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) VALUES ' +
    lines.map(() => '(?,?,?,?,?,?,?,?,?,?,?,?)').join(',');
  const params = lines.flatMap((line, position) => [
    ids[position],
    parentId,
    line.product_id,
    line.item_description,
    line.quantity,
    line.unit_price,
    line.unit,
    line.tax_rate,
    line.is_tax_inclusive,
    line.discount_percent,
    position,
    now,
  ]);
  return { sql, params };
}
