import type { ReactNode } from 'react';
import { Controller, useWatch, type UseFormReturn } from 'react-hook-form';
import { CategoryDot } from '@/components/category-dot';
import { DecimalField } from '@/components/decimal-field';
import { FormField } from '@/components/form-field';
import { FormSelect } from '@/components/form-select';
import { Input } from '@/components/input';
import { mergeClassNames } from '@/components/merge-class-names';
import { SectionCard } from '@/components/section-card';
import { SelectItem } from '@/components/select';
import { Textarea } from '@/components/textarea';
import { amountLimits, percentLimits } from '@/data/amount-bound';
import { useDefaultCurrency } from '@/data/business-profile';
import type { DecimalLimits } from '@/data/decimal-text';
import { useCategoryOptions } from './category-data';
import { formatMargin, marginClassName, priceFigures } from './price-figures';
import type { ProductFormValues } from './product-form-values';
import { VatStrip } from './vat-strip';

type Form = UseFormReturn<ProductFormValues>;
type NumberColumn = 'unit_price' | 'cost' | 'tax_rate' | 'stock_on_hand' | 'stock_reorder_point';
type FlagColumn = 'is_tax_inclusive' | 'stock_tracked';

const fieldId = (name: keyof ProductFormValues) => `product-${name}`;

function Field({
  name,
  label,
  className,
  children,
}: {
  name: keyof ProductFormValues;
  label: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <FormField label={label} htmlFor={fieldId(name)} className={className}>
      {children}
    </FormField>
  );
}

/**
 * Read as a number in the app's decimal separator or "."; an emptied field reads as no number
 * (NaN), which the database refuses. Its limits refuse a submit that breaks them.
 */
function NumberField({
  form,
  name,
  label,
  limits,
}: {
  form: Form;
  name: NumberColumn;
  label: string;
  limits: DecimalLimits;
}) {
  return (
    <Field name={name} label={label}>
      <Controller
        control={form.control}
        name={name}
        render={({ field }) => (
          <DecimalField
            id={fieldId(name)}
            ref={field.ref}
            className="h-8"
            limits={limits}
            fallback={Number.NaN}
            value={field.value}
            onValueChange={field.onChange}
            onBlur={field.onBlur}
          />
        )}
      />
    </Field>
  );
}

/** Held and saved as 1 (ticked) or 0. */
function FlagBox({ form, name, label }: { form: Form; name: FlagColumn; label: string }) {
  return (
    <Controller
      control={form.control}
      name={name}
      render={({ field }) => (
        <label className="flex items-center gap-1.5 text-xs font-medium normal-case tracking-normal text-foreground">
          <input
            id={fieldId(name)}
            type="checkbox"
            className="size-3.5 accent-primary"
            checked={field.value === 1}
            onChange={(event) => field.onChange(event.target.checked ? 1 : 0)}
          />
          {label}
        </label>
      )}
    />
  );
}

export function DetailsSection({ form }: { form: Form }) {
  const categories = useCategoryOptions().data ?? [];
  return (
    <SectionCard title="Product Details">
      <Field name="name" label="Name *" className="col-span-2">
        <Input id={fieldId('name')} className="h-8" required {...form.register('name')} />
      </Field>
      <Field name="type" label="Type">
        <FormSelect control={form.control} name="type" id={fieldId('type')}>
          <SelectItem value="service">Service</SelectItem>
          <SelectItem value="product">Product</SelectItem>
          <SelectItem value="bundle">Bundle</SelectItem>
        </FormSelect>
      </Field>
      <Field name="sku" label="SKU / Code">
        <Input id={fieldId('sku')} className="h-8 font-mono" {...form.register('sku')} />
      </Field>
      <Field name="category_id" label="Category">
        {/* Once chosen, a category can be changed but not cleared: there is no "none" choice. */}
        <FormSelect control={form.control} name="category_id" id={fieldId('category_id')} placeholder="Select category">
          {categories.map((category) => (
            <SelectItem key={category.id} value={category.id}>
              <CategoryDot color={category.color_hex} />
              {category.name}
            </SelectItem>
          ))}
        </FormSelect>
      </Field>
      <Field name="unit" label="Unit">
        <Input id={fieldId('unit')} className="h-8" placeholder="hour, kg, each…" {...form.register('unit')} />
      </Field>
      <Field name="product_description" label="Description" className="col-span-3">
        <Textarea
          id={fieldId('product_description')}
          className="min-h-20"
          placeholder="Appears on invoices and quotes…"
          {...form.register('product_description')}
        />
      </Field>
    </SectionCard>
  );
}

export function PricingSection({ form }: { form: Form }) {
  return (
    <SectionCard title="Pricing" footer={<PricePreview form={form} />}>
      <NumberField form={form} name="unit_price" label="Selling Price" limits={amountLimits} />
      <NumberField form={form} name="cost" label="Cost Price" limits={amountLimits} />
      <NumberField form={form} name="tax_rate" label="Tax Rate (%)" limits={percentLimits} />
      <FormField label="Tax Inclusive?">
        <div className="flex h-8 items-center">
          <FlagBox form={form} name="is_tax_inclusive" label="Price includes VAT" />
        </div>
      </FormField>
    </SectionCard>
  );
}

/** The figures of the unsaved values, while there is a selling price and a tax rate to compute them from. */
function PricePreview({ form }: { form: Form }) {
  const [unit_price, cost, tax_rate, is_tax_inclusive] = useWatch({
    control: form.control,
    name: ['unit_price', 'cost', 'tax_rate', 'is_tax_inclusive'],
  });
  const currency = useDefaultCurrency();
  // An emptied Tax Rate reads as NaN: figures from it would read "VAT (NaN%): R 0.00".
  if (!(unit_price > 0) || !Number.isFinite(tax_rate)) return null;
  const figures = priceFigures({ unit_price, cost, tax_rate, is_tax_inclusive });
  return (
    <VatStrip figures={figures} taxRate={tax_rate} currency={currency}>
      {cost > 0 ? (
        <span
          data-slot="margin"
          className={mergeClassNames('font-medium', figures.margin !== null && marginClassName(figures.margin))}
        >
          Margin: {figures.margin === null ? '—' : formatMargin(figures.margin)}
        </span>
      ) : null}
    </VatStrip>
  );
}

export function StockSection({ form }: { form: Form }) {
  // Hidden fields keep their values and are saved with them.
  const tracked = useWatch({ control: form.control, name: 'stock_tracked' }) === 1;
  return (
    <SectionCard title="Stock Tracking" tools={<FlagBox form={form} name="stock_tracked" label="Enable" />}>
      {tracked ? (
        <>
          <NumberField form={form} name="stock_on_hand" label="Stock On Hand" limits={amountLimits} />
          <NumberField form={form} name="stock_reorder_point" label="Reorder Point" limits={amountLimits} />
        </>
      ) : null}
    </SectionCard>
  );
}
