import { useEffect } from 'react';
import { useForm, useWatch, type UseFormReturn } from 'react-hook-form';
import { useParams } from 'react-router';
import { CentredLine } from '@/components/centred-line';
import { RecordEditorForm } from '@/components/record-editor-form';
import { useEditorRecord } from '@/data/editor-record';
import { useHoldsInput } from '@/data/input-on-screen';
import type { Product } from '@/data/records';
import { useRecordSave } from '@/shell/use-record-save';
import { useDefaultTaxRate } from './default-tax-rate';
import { useCreateProduct, useProduct, useUpdateProduct } from './product-data';
import { DetailsSection, PricingSection, StockSection } from './product-form-sections';
import { newProductValues, storedProductValues, type ProductFormValues } from './product-form-values';

/** Creates a product under "products/new" and edits one under "products/:id/edit". */
export function ProductForm() {
  const { id } = useParams();
  const editId = id && id !== 'new' ? id : undefined;
  // Keyed by id, so another product's editor never starts from this one's input.
  return editId ? (
    <EditProductForm key={editId} id={editId} />
  ) : (
    <ProductEditor editId={undefined} stored={undefined} />
  );
}

function EditProductForm({ id }: { id: string }) {
  const stored = useEditorRecord(id, useProduct(id), (product) => product);
  // A missing or unreadable product offers no form: saving it would report a save of nothing.
  if (stored.status === 'missing') return <CentredLine text="Product not found" />;
  if (stored.status === 'failed')
    return <CentredLine text={`The product could not be loaded: ${String(stored.error)}`} />;
  const record = stored.status === 'loaded' ? stored.record : undefined;
  // Remounting once the row arrives fills the form exactly once.
  return <ProductEditor key={record ? 'loaded' : 'loading'} editId={id} stored={record} />;
}

interface ProductEditorProps {
  editId: string | undefined;
  /** In edit mode undefined until the row has loaded; saving waits for it. */
  stored: Product | undefined;
}

function ProductEditor({ editId, stored }: ProductEditorProps) {
  const form = useForm<ProductFormValues>({ defaultValues: stored ? storedProductValues(stored) : newProductValues() });
  const createProduct = useCreateProduct();
  const updateProduct = useUpdateProduct();
  const ready = !editId || Boolean(stored);
  useDefaultTaxRateOfNewProducts(form, !editId);
  // A new product's form holds input from the start; a stored one's from its load.
  useHoldsInput(!editId);
  const texts = { success: editId ? 'Product updated' : 'Product created', failure: 'Failed to save product' };
  const { saving, save } = useRecordSave(texts, async (values: ProductFormValues) => {
    const savedId = editId ?? (await createProduct.mutateAsync(values));
    if (editId) await updateProduct.mutateAsync({ id: editId, data: values });
    return `/products/${savedId}`;
  });

  return (
    <RecordEditorForm
      slot="product-form"
      title={<EditorTitle form={form} editing={Boolean(editId)} />}
      submitLabel={editId ? 'Save Changes' : 'Create Product'}
      saving={saving}
      ready={ready}
      onSubmit={form.handleSubmit(save)}
    >
      <DetailsSection form={form} />
      <PricingSection form={form} />
      <StockSection form={form} />
    </RecordEditorForm>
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
