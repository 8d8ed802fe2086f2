import { selectFirstRow, type SqlValue } from '@/data/database';
import { filterCondition, listConditions, searchCondition } from '@/data/list-conditions';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPagedList } from '@/data/paged-select';
import { productOptionsQueryKey } from '@/data/product-options';
import { recordQueries } from '@/data/record-queries';
import { insertActiveRow, updateRow } from '@/data/record-writes';
import type { Product, ProductType } from '@/data/records';

export type ProductTypeFilter = ProductType | 'all';
export type ProductListParams = ListQueryParams<{ type: ProductTypeFilter }>;

export interface ProductListRow extends Pick<
  Product,
  'id' | 'name' | 'sku' | 'type' | 'unit_price' | 'cost' | 'stock_on_hand' | 'stock_reorder_point' | 'stock_tracked'
> {
  /** Both null when the product has no category. */
  category_name: string | null;
  category_color: string | null;
}

// The 13 columns that an update writes, in statement order.
const editableColumns = [
  'name',
  'product_description',
  'sku',
  'type',
  'unit_price',
  'unit',
  'cost',
  'tax_rate',
  'is_tax_inclusive',
  'stock_tracked',
  'stock_on_hand',
  'stock_reorder_point',
  'category_id',
] as const satisfies readonly (keyof Product)[];

type EditableColumn = (typeof editableColumns)[number];

export type ProductChanges = Pick<Product, EditableColumn>;

/** Any subset of the columns; absent or null values take the insert defaults. */
export type NewProduct = { [Column in keyof Product]?: Product[Column] | null };

// `name` and `category_id` have none: an absent name reaches the database as NULL and is refused.
const insertDefaults: Record<EditableColumn, SqlValue> = {
  name: null,
  product_description: '',
  sku: '',
  type: 'product',
  unit_price: 0,
  unit: '',
  cost: 0,
  tax_rate: 15,
  is_tax_inclusive: 0,
  stock_tracked: 0,
  stock_on_hand: 0,
  stock_reorder_point: 0,
  category_id: null,
};

const productListConditions = ({ type, search }: ProductListParams) =>
  listConditions(
    { sql: 'p.is_archived = 0' },
    filterCondition('p.type', type),
    searchCondition(['p.name', 'p.sku'], search),
  );

export function listProducts(params: ProductListParams): Promise<PagedResult<ProductListRow>> {
  return selectPagedList(
    {
      select:
        'SELECT p.id, p.name, p.sku, p.type, p.unit_price, p.cost, p.stock_on_hand, p.stock_reorder_point, ' +
        'p.stock_tracked, c.name as category_name, c.color_hex as category_color ' +
        'FROM products p LEFT JOIN categories c ON c.id = p.category_id',
      countFrom: 'FROM products p',
      orderBy: 'p.name COLLATE NOCASE',
      conditions: productListConditions(params),
    },
    params,
  );
}

/** Archived products are returned too; only the lists leave them out. */
export function getProduct(id: string): Promise<Product | null> {
  return selectFirstRow<Product>('SELECT * FROM products WHERE id = ?', [id]);
}

export function createProduct(data: NewProduct): Promise<string> {
  return insertActiveRow(
    'products',
    editableColumns,
    editableColumns.map((column) => data[column] ?? insertDefaults[column]),
  );
}

/** Writes the 13 editable columns as given; a missing value reaches the database as NULL and is refused. */
export function updateProduct(id: string, data: ProductChanges): Promise<void> {
  return updateRow(
    'products',
    id,
    editableColumns,
    editableColumns.map((column) => data[column]),
  );
}

export const productsQueryKey = 'products';

// The line editors' product pickers read their own list: it must offer what was just saved.
export const {
  listKey: productListKey,
  recordKey: productKey,
  useList: useProducts,
  useRecord: useProduct,
  useCreate: useCreateProduct,
  useUpdate: useUpdateProduct,
} = recordQueries({
  plural: productsQueryKey,
  singular: 'product',
  list: (type: ProductTypeFilter, page) => listProducts({ type, ...page }),
  get: getProduct,
  create: createProduct,
  update: updateProduct,
  optionsKey: productOptionsQueryKey,
});
