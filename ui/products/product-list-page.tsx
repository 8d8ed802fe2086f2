import { PlusIcon } from 'lucide-react';
import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { CategoryDot } from '@/components/category-dot';
import { ListRow, ListTextCell } from '@/components/list-row';
import { mergeClassNames } from '@/components/merge-class-names';
import { SearchField } from '@/components/search-field';
import { Tabs, TabsList, TabsTrigger } from '@/components/tabs';
import { useDefaultCurrency } from '@/data/business-profile';
import { capitalised } from '@/data/capitalised';
import { formatCurrency } from '@/data/money';
import { useListState } from '@/shell/list-state';
import { RecordList } from '@/shell/record-list';
import { useProducts, type ProductListRow, type ProductTypeFilter } from './product-data';
import { isLowStock } from './price-figures';
import { ProductTypeIcon } from './product-type-icon';
import { productTypeTabs } from './product-types';

// The name and the category share what the other columns leave, in these proportions.
const columns = [
  { label: 'Name', className: 'w-[60%]' },
  { label: 'SKU', className: 'w-20' },
  { label: 'Type', className: 'w-20' },
  { label: 'Selling Price', className: 'w-28 text-right' },
  { label: 'Cost', className: 'w-28 text-right' },
  { label: 'Stock', className: 'w-20 text-right' },
  { label: 'Category', className: 'w-[40%]' },
];

export function ProductListPage() {
  const navigate = useNavigate();
  const list = useListState<ProductTypeFilter>('all');
  const { data, isPending } = useProducts(list.tab, list.pagination.page, list.pagination.pageSize, list.search);
  const currency = useDefaultCurrency();

  return (
    <RecordList
      slot="product-list-page"
      toolbar={
        <>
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
        </>
      }
      columns={columns}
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
      pagination={list.pagination}
      answeredTotal={data?.total}
    />
  );
}

function ProductRow({ product, currency, open }: { product: ProductListRow; currency: string; open(): void }) {
  return (
    <ListRow data-slot="product-row" onOpen={open}>
      <ListTextCell className="px-4 py-2 font-medium" text={product.name} />
      <ListTextCell bounded className="px-4 py-2 font-mono text-xs text-muted-foreground" text={product.sku} />
      <td className="px-4 py-2">
        <Badge variant="outline">
          <ProductTypeIcon type={product.type} />
          {capitalised(product.type)}
        </Badge>
      </td>
      <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">
        {formatCurrency(product.unit_price, currency)}
      </td>
      <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums text-muted-foreground">
        {formatCurrency(product.cost, currency)}
      </td>
      <td className="whitespace-nowrap px-4 py-2 text-right tabular-nums">
        <StockCell product={product} />
      </td>
      <ListTextCell
        className="px-4 py-2 text-muted-foreground"
        text={product.category_name}
        placeholder="—"
        lead={<CategoryDot color={product.category_color} className="mr-1.5" />}
      />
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
