import { PlusIcon } from 'lucide-react';
import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { ListRow } from '@/components/list-row';
import { ListTable, ListTableBody, ListTableHeader } from '@/components/list-table';
import { mergeClassNames } from '@/components/merge-class-names';
import { SearchField } from '@/components/search-field';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import { useBusinessProfile } from '@/data/business-profile';
import { capitalised } from '@/data/capitalised';
import { formatCurrency } from '@/data/money';
import { useAnsweredTotal, useListState } from '@/shell/list-state';
import { PaginationBar } from '@/shell/pagination-bar';
import { CategoryDot } from './category-dot';
import { useProducts, type ProductListRow, type ProductTypeFilter } from './product-data';
import { isLowStock } from './price-figures';
import { ProductTypeIcon } from './product-type-icon';
import { productTypeTabs } from './product-types';

const columns = [
  { label: 'Name' },
  { label: 'SKU', className: 'w-20' },
  { label: 'Type', className: 'w-20' },
  { label: 'Selling Price', className: 'w-28 text-right' },
  { label: 'Cost', className: 'w-28 text-right' },
  { label: 'Stock', className: 'w-20 text-right' },
  { label: 'Category' },
];

export function ProductListPage() {
  const navigate = useNavigate();
  const list = useListState<ProductTypeFilter>('all');
  const { page, setPage, pageSize, total, totalPages } = list.pagination;
  const { data, isPending } = useProducts(list.tab, page, pageSize, list.search);
  const currency = useBusinessProfile().data?.default_currency || 'ZAR';
  useAnsweredTotal(list.pagination, data?.total);

  return (
    <div data-slot="product-list-page" className="flex h-full flex-col overflow-hidden rounded-lg border bg-card">
      <div className="flex items-center gap-3 border-b px-6 py-3">
        <SearchField
          aria-label="Search products & services"
          placeholder="Search products & services…"
          value={list.searchText}
          onValueChange={list.setSearchText}
        />
        <Tabs value={list.tab} onValueChange={(value) => list.setTab(value as ProductTypeFilter)}>
          <TabsList className="h-8">
            {productTypeTabs.map((value) => (
              <TabsTrigger key={value} value={value} className="px-2.5 text-xs">
                <ProductTypeIcon type={value} className="size-3.5" />
                {capitalised(value)}
              </TabsTrigger>
            ))}
          </TabsList>
        </Tabs>
        <div className="flex-1" />
        <Button size="sm" onClick={() => navigate('/products/new')}>
          <PlusIcon />
          New Product
        </Button>
      </div>
      <ListTable>
        <ListTableHeader
          columns={columns}
          className="z-10 bg-card text-[11px] uppercase tracking-wider text-muted-foreground"
          titleClassName="px-4 py-2 font-medium"
        />
        <ListTableBody
          loading={isPending}
          rows={data?.data.map((product) => (
            <ProductRow
              key={product.id}
              product={product}
              currency={currency}
              open={() => navigate(`/products/${product.id}`)}
            />
          ))}
          emptyText="No products found"
          columnCount={columns.length}
          messageClassName="px-4"
        />
      </ListTable>
      <div className="border-t">
        <PaginationBar page={page} totalPages={totalPages} total={total} onPageChange={setPage} />
      </div>
    </div>
  );
}

function ProductRow({ product, currency, open }: { product: ProductListRow; currency: string; open(): void }) {
  return (
    <ListRow data-slot="product-row" onOpen={open}>
      <td className="px-4 py-2 font-medium">{product.name}</td>
      <td className="px-4 py-2 font-mono text-xs text-muted-foreground">{product.sku}</td>
      <td className="px-4 py-2">
        <Badge variant="outline">
          <ProductTypeIcon type={product.type} />
          {capitalised(product.type)}
        </Badge>
      </td>
      <td className="px-4 py-2 text-right tabular-nums">{formatCurrency(product.unit_price, currency)}</td>
      <td className="px-4 py-2 text-right tabular-nums text-muted-foreground">{formatCurrency(product.cost, currency)}</td>
      <td className="px-4 py-2 text-right tabular-nums">
        <StockCell product={product} />
      </td>
      <td className="px-4 py-2">
        {product.category_name ? (
          <span className="flex items-center gap-1.5 text-muted-foreground">
            <CategoryDot color={product.category_color} />
            {product.category_name}
          </span>
        ) : (
          <span className="text-muted-foreground">—</span>
        )}
      </td>
    </ListRow>
  );
}

function StockCell({ product }: { product: ProductListRow }) {
  if (!product.stock_tracked) return <span className="text-muted-foreground">—</span>;
  const low = isLowStock(product);
  return (
    <span data-low-stock={low || undefined} className={mergeClassNames(low && 'font-semibold text-destructive')}>
      {product.stock_on_hand}
    </span>
  );
}
