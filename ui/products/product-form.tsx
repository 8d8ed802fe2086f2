import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useForm, useWatch, type UseFormReturn } from 'react-hook-form';
import { useNavigate, useParams } from 'react-router';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { Card } from '@/components/card';
import { CentredLine } from '@/contacts/centred-line';
import type { Product } from '@/data/records';
import { useDefaultTaxRate } from './default-tax-rate';
import { useCreateProduct, useUpdateProduct } from './product-data';
import { DetailsSection, PricingSection, StockSection } from './product-form-sections';
import { newProductValues, storedProductValues, type ProductFormValues } from './product-form-values';
import { useStoredProduct } from './stored-product';

/** Creates a product under "products/new" and edits one under "products/:id/edit". */
export function ProductForm() {
  const { id } = useParams();
  const editId = id && id !== 'new' ? id : undefined;
  const { product, missing } = useStoredProduct(editId);

  // A missing or unreadable product offers no form: saving it would report a save of nothing.
  if (missing) return <CentredLine text="Product not found" />;
  // Remounting once the row arrives loads it exactly once; later re-reads never overwrite typed input.
  return <ProductEditor key={`${editId ?? 'new'}:${product ? 'loaded' : 'start'}`} editId={editId} stored={product} />;
}

interface ProductEditorProps {
  editId: string | undefined;
  /** In edit mode undefined until the row has loaded; saving waits for it. */
  stored: Product | undefined;
}

function ProductEditor({ editId, stored }: ProductEditorProps) {
  const navigate = useNavigate();
  const form = useForm<ProductFormValues>({ defaultValues: stored ? storedProductValues(stored) : newProductValues() });
  const createProduct = useCreateProduct();
  const updateProduct = useUpdateProduct();
  const [saving, setSaving] = useState(false);
  // Enter in a field can submit again before the disabled button has been drawn.
  const running = useRef(false);
  const ready = !editId || Boolean(stored);
  useDefaultTaxRateOfNewProducts(form, !editId);

  const save = async (values: ProductFormValues) => {
    if (running.current || !ready) return;
    running.current = true;
    setSaving(true);
    try {
      const savedId = editId ?? (await createProduct.mutateAsync(values));
      if (editId) await updateProduct.mutateAsync({ id: editId, data: values });
      toast.success(editId ? 'Product updated' : 'Product created');
      navigate(`/products/${savedId}`);
    } catch (error) {
      console.error(error);
      toast.error('Failed to save product');
    } finally {
      running.current = false;
      setSaving(false);
    }
  };

  return (
    <form data-slot="product-form" autoComplete="off" className="mx-auto flex max-w-6xl flex-col gap-4" onSubmit={form.handleSubmit(save)}>
      <button
        type="button"
        className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground"
        onClick={() => navigate(-1)}
      >
        <ArrowLeftIcon className="size-4" />
        Back
      </button>
      <Card className="flex-row items-center justify-between gap-4 px-6 py-4">
        <h2 className="truncate text-lg font-semibold">
          <EditorTitle form={form} editing={Boolean(editId)} />
        </h2>
        <Button type="submit" size="sm" disabled={saving || !ready}>
          {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
          {editId ? 'Save Changes' : 'Create Product'}
        </Button>
      </Card>
      <DetailsSection form={form} />
      <PricingSection form={form} />
      <StockSection form={form} />
    </form>
  );
}

/** A new product takes the profile's default rate when it answers, unless that is 0. */
function useDefaultTaxRateOfNewProducts(form: UseFormReturn<ProductFormValues>, creating: boolean) {
  const rate = useDefaultTaxRate(creating);
  useEffect(() => {
    if (creating && rate !== 0) form.setValue('tax_rate', rate);
  }, [creating, rate, form]);
}

function EditorTitle({ form, editing }: { form: UseFormReturn<ProductFormValues>; editing: boolean }) {
  const name = useWatch({ control: form.control, name: 'name' });
  if (!editing) return 'New Product / Service';
  return name || 'Edit Product';
}
