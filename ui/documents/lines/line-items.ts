import { roundToCents, sqlRoundToCents } from '@/data/cents';
import type { SqlValue } from '@/data/database';
import type { LineItem } from '@/data/records';

/** The eight stored values of a line, in the order the line insert writes them; the flag as 1 or 0. */
export type LineValues = Pick<
  LineItem,
  | 'product_id'
  | 'item_description'
  | 'quantity'
  | 'unit_price'
  | 'unit'
  | 'tax_rate'
  | 'is_tax_inclusive'
  | 'discount_percent'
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
  return items.map(({ _key, is_tax_inclusive, ...values }) => ({
    ...values,
    is_tax_inclusive: is_tax_inclusive ? 1 : 0,
  }));
}

export function lineNetAmount(item: EditableLineItem): number {
  // Multiplied in the order the SQL figures multiply, so that both arrive at the same double.
  const amount = item.quantity * item.unit_price * (1 - item.discount_percent / 100);
  // An inclusive price has its VAT taken out by division.
  return item.is_tax_inclusive ? amount / (1 + item.tax_rate / 100) : amount;
}

export function lineTaxAmount(item: EditableLineItem): number {
  return lineNetAmount(item) * (item.tax_rate / 100);
}

export function lineGrossAmount(item: EditableLineItem): number {
  return lineNetAmount(item) + lineTaxAmount(item);
}

/**
 * The figures of a document as it prints them: the document discount lowers both the base and the
 * VAT, and the subtotal, the discount and the VAT are rounded to cents before they are added, so
 * that the printed figures add up. `sqlDocumentFigures` computes the same in SQL.
 */
export function calculateDocumentTotals(items: readonly EditableLineItem[], discountPercent: number): DocumentTotals {
  const factor = 1 - discountPercent / 100;
  let netSum = 0;
  let vatSum = 0;
  for (const item of items) {
    const net = lineNetAmount(item);
    netSum += net;
    vatSum += net * factor * (item.tax_rate / 100);
  }
  const subtotal = roundToCents(netSum);
  const docDiscount = roundToCents(subtotal * (discountPercent / 100));
  const taxableAmount = roundToCents(subtotal - docDiscount);
  const taxTotal = roundToCents(vatSum);
  return { subtotal, docDiscount, taxableAmount, taxTotal, total: roundToCents(taxableAmount + taxTotal) };
}

const sqlDiscountedAmount = 'li.quantity * li.unit_price * (1 - li.discount_percent/100.0)';

/** The net amount of one `line_items` row aliased `li`, as `lineNetAmount` computes it. */
const sqlLineNet =
  `CASE li.is_tax_inclusive WHEN 1 THEN ${sqlDiscountedAmount} / (1 + li.tax_rate/100.0) ` +
  `ELSE ${sqlDiscountedAmount} END`;

export type LineParentColumn = 'invoice_id' | 'quote_id' | 'purchase_order_id';

/** SQL expressions of a document's figures, each for the document row under its alias. */
export interface SqlDocumentFigures {
  taxableAmount: string;
  taxTotal: string;
  total: string;
}

// The two sums of a document's lines aliased `li` that its figures start from, for the document
// row aliased `alias`: the net amounts, and the VAT after the document discount.
function sqlLineSums(alias: string) {
  return {
    net: `SUM(${sqlLineNet})`,
    vat: `SUM((${sqlLineNet}) * (1 - ${alias}.discount_percent/100.0) * (li.tax_rate/100.0))`,
  };
}

// The figures over the two sums (SQL expressions that are 0 for a document without lines).
function sqlFiguresOverSums(netSum: string, vatSum: string, alias: string): SqlDocumentFigures {
  const discountPercent = `${alias}.discount_percent`;
  const subtotal = sqlRoundToCents(netSum);
  const docDiscount = sqlRoundToCents(`${subtotal} * (${discountPercent}/100.0)`);
  const taxableAmount = sqlRoundToCents(`${subtotal} - ${docDiscount}`);
  const taxTotal = sqlRoundToCents(vatSum);
  const total = sqlRoundToCents(`${taxableAmount} + ${taxTotal}`);
  return { taxableAmount, taxTotal, total };
}

/**
 * `calculateDocumentTotals` in SQL, step for step, for the document row aliased `alias` (its
 * `discount_percent` and `id`), 0 for a document without lines. Each figure reads the document's
 * lines once: the sums are taken in an inner select and rounded over its columns.
 */
export function sqlDocumentFigures(parentColumn: LineParentColumn, alias: string): SqlDocumentFigures {
  const sums = sqlLineSums(alias);
  const lines =
    `SELECT COALESCE(${sums.net}, 0) AS net_sum, COALESCE(${sums.vat}, 0) AS vat_sum ` +
    `FROM line_items li WHERE li.${parentColumn} = ${alias}.id`;
  const figures = sqlFiguresOverSums('net_sum', 'vat_sum', alias);
  const overLines = (figure: string) => `(SELECT ${figure} FROM (${lines}))`;
  return {
    taxableAmount: overLines(figures.taxableAmount),
    taxTotal: overLines(figures.taxTotal),
    total: overLines(figures.total),
  };
}

/**
 * The same figures in a statement that joins the document's lines as `li` (a LEFT JOIN, so that a
 * document without lines stays) and groups by the document: every figure from one pass over the
 * lines, summed in the order of the same index, so to the same doubles.
 */
export function sqlGroupedDocumentFigures(alias: string): SqlDocumentFigures {
  const sums = sqlLineSums(alias);
  return sqlFiguresOverSums(`COALESCE(${sums.net}, 0)`, `COALESCE(${sums.vat}, 0)`, alias);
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
