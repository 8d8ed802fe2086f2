import { useParams } from 'react-router';
import { Badge } from '@/components/badge';
import { CategoryDot } from '@/components/category-dot';
import { CentredLine } from '@/components/centred-line';
import { BackLink, DetailHeader } from '@/components/detail-header';
import { mergeClassNames } from '@/components/merge-class-names';
import { ReadOnlyField } from '@/components/read-only-field';
import { SectionCard } from '@/components/section-card';
import { useDefaultCurrency } from '@/data/business-profile';
import { capitalised } from '@/data/capitalised';
import { formatCurrency } from '@/data/money';
import type { Product } from '@/data/records';
import { useClicksBegunHere } from '@/shell/click-series';
import { useCategories } from './category-data';
import { formatMargin, isLowStock, marginClassName, priceFigures } from './price-figures';
import { useProduct } from './product-data';
import { productTypeVariant } from './product-types';
import { VatStrip } from './vat-strip';

export function ProductDetailPage() {
  const { id } = useParams();
  const { data: product, isPending } = useProduct(id);
  const currency = useDefaultCurrency();
  // The second click of a double click on the editor's save must not press Edit here.
  const ignoreEarlierClicks = useClicksBegunHere();

  if (isPending) return <CentredLine text="Loading…" />;
  if (!product) return <CentredLine text="Product not found" />;
  return (
    <div
      data-slot="product-detail-page"
      className="mx-auto flex max-w-6xl flex-col gap-4"
      onClickCapture={ignoreEarlierClicks}
    >
      <BackLink to="/products">Products</BackLink>
      <ProductHeader product={product} currency={currency} />
      <DetailsCard product={product} />
      <PricingCard product={product} currency={currency} />
      {product.stock_tracked ? <StockCard product={product} /> : null}
    </div>
  );
}

function ProductHeader({ product, currency }: { product: Product; currency: string }) {
  return (
    <DetailHeader
      title={product.name}
      details={
        <>
          {product.sku ? <span className="font-mono">{product.sku}</span> : null}
          <span data-slot="price-with-vat" className="whitespace-nowrap font-semibold text-foreground">
            {formatCurrency(priceFigures(product).withVat, currency)}
          </span>
        </>
      }
      badges={
        <>
          <Badge variant={productTypeVariant(product.type)}>{capitalised(product.type)}</Badge>
          {product.is_archived ? <Badge variant="secondary">Archived</Badge> : <Badge>Active</Badge>}
        </>
      }
      editPath={`/products/${product.id}/edit`}
    />
  );
}

function DetailsCard({ product }: { product: Product }) {
  // Only an active category is named; an archived or unknown one reads as none.
  const category = useCategories().data?.find((candidate) => candidate.id === product.category_id);
  return (
    <SectionCard title="Product Details">
      <ReadOnlyField label="Name" value={product.name} className="col-span-2" />
      <ReadOnlyField label="SKU / Code" value={product.sku && <span className="font-mono">{product.sku}</span>} />
      <ReadOnlyField label="Type" value={capitalised(product.type)} />
      <ReadOnlyField
        label="Category"
        value={
          category && (
            <span className="flex items-center gap-1.5">
              <CategoryDot color={category.color_hex} />
              {category.name}
            </span>
          )
        }
      />
      <ReadOnlyField label="Unit" value={product.unit} />
      <ReadOnlyField label="Tax Inclusive?" value={product.is_tax_inclusive ? 'Yes' : 'No'} />
      <ReadOnlyField label="Description" value={product.product_description} tall className="col-span-4" />
    </SectionCard>
  );
}

function PricingCard({ product, currency }: { product: Product; currency: string }) {
  const figures = priceFigures(product);
  const strip = product.unit_price > 0 && (
    <VatStrip figures={figures} taxRate={product.tax_rate} currency={currency}>
      <span className="ml-auto text-[10px] uppercase tracking-wider text-muted-foreground">
        {product.is_tax_inclusive ? 'price includes vat' : 'vat calculated on top'}
      </span>
    </VatStrip>
  );
  return (
    <SectionCard title="Pricing" footer={strip}>
      <ReadOnlyField label="Selling Price" value={formatCurrency(product.unit_price, currency)} />
      <ReadOnlyField label="Cost Price" value={product.cost > 0 && formatCurrency(product.cost, currency)} />
      <ReadOnlyField label="Tax Rate" value={`${product.tax_rate}%`} />
      <ReadOnlyField
        label="Margin"
        value={
          figures.margin !== null && (
            <span data-slot="margin" className={mergeClassNames('font-medium', marginClassName(figures.margin))}>
              {formatMargin(figures.margin)}
            </span>
          )
        }
      />
    </SectionCard>
  );
}

function StockCard({ product }: { product: Product }) {
  return (
    <SectionCard title="Stock">
      <ReadOnlyField label="Stock On Hand" value={`${product.stock_on_hand} ${product.unit}`} />
      <ReadOnlyField label="Reorder Point" value={`${product.stock_reorder_point} ${product.unit}`} />
      {isLowStock(product) ? (
        <div className="flex items-end">
          <Badge variant="destructive">Low Stock</Badge>
        </div>
      ) : null}
    </SectionCard>
  );
}
