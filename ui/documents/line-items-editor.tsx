import { GripVerticalIcon, PlusIcon, Trash2Icon } from 'lucide-react';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { mergeClassNames } from '@/components/merge-class-names';
import { Separator } from '@/components/separator';
import { formatCurrency } from '@/data/money';
import { DecimalInput } from './decimal-input';
import { DiscountAmount, FigureRow } from './document-figures';
import { appendBlankLine, changeLine, removeLine, withProductChoice, type NumericLineField } from './line-item-changes';
import { calculateDocumentTotals, lineGrossAmount, type EditableLineItem } from './line-items';
import { ProductPicker } from './product-picker';

export interface LineItemsEditorProps {
  items: readonly EditableLineItem[];
  onChange(items: EditableLineItem[]): void;
  docDiscountPercent?: number;
  /** Given, the figures box offers the document discount for editing. */
  onDocDiscountChange?(percent: number): void;
  currency?: string;
}

const lineGrid = 'grid grid-cols-[20px_150px_1fr_70px_96px_96px_56px_56px_96px_32px] items-center gap-1.5';
const headerLabels = ['', 'Product', 'Description', 'Qty', 'Unit Price', 'Amount', 'Disc%', 'Tax%', 'Total', ''];

/** The lines of a document and its figures. The parent owns the lines; every change comes back as a new list. */
export function LineItemsEditor({
  items,
  onChange,
  docDiscountPercent = 0,
  onDocDiscountChange,
  currency = 'ZAR',
}: LineItemsEditorProps) {
  const update = (key: string, change: (line: EditableLineItem) => EditableLineItem) =>
    onChange(changeLine(items, key, change));
  return (
    <div data-slot="line-items-editor" className="flex flex-col">
      <div className={mergeClassNames(lineGrid, 'rounded-t-md border bg-muted px-2 py-1.5')}>
        {headerLabels.map((label, column) => (
          <span
            key={column}
            className={mergeClassNames(
              'text-xs font-semibold uppercase text-muted-foreground',
              column >= 3 && 'text-right',
            )}
          >
            {label}
          </span>
        ))}
      </div>
      <div className="divide-y rounded-b-md border border-t-0">
        {items.length === 0 ? (
          <p className="px-3 py-6 text-center text-sm text-muted-foreground">No line items — add one below</p>
        ) : (
          items.map((line) => (
            <LineRow
              key={line._key}
              line={line}
              currency={currency}
              onChange={(change) => update(line._key, change)}
              onRemove={() => onChange(removeLine(items, line._key))}
            />
          ))
        )}
      </div>
      <Button type="button" variant="outline" size="sm" className="mt-2 self-start" onClick={() => onChange(appendBlankLine(items))}>
        <PlusIcon />
        Add Line Item
      </Button>
      <Separator className="mt-4" />
      <LineItemsFigures
        items={items}
        docDiscountPercent={docDiscountPercent}
        onDocDiscountChange={onDocDiscountChange}
        currency={currency}
      />
    </div>
  );
}

interface LineRowProps {
  line: EditableLineItem;
  currency: string;
  onChange(change: (line: EditableLineItem) => EditableLineItem): void;
  onRemove(): void;
}

function LineRow({ line, currency, onChange, onRemove }: LineRowProps) {
  const numberCell = (field: NumericLineField, label: string, limits: { max?: number; step: number }) => (
    <DecimalInput
      aria-label={label}
      min={0}
      max={limits.max}
      step={limits.step}
      value={line[field]}
      onValueChange={(value) => onChange((current) => ({ ...current, [field]: value }))}
      className="h-8 px-2 text-right"
    />
  );
  return (
    <div data-slot="line-item-row" className={mergeClassNames(lineGrid, 'px-2 py-1.5 even:bg-muted/30')}>
      <GripVerticalIcon aria-hidden className="size-4 text-muted-foreground/40" />
      <ProductPicker value={line.product_id} onChange={(product) => onChange((current) => withProductChoice(current, product))} />
      <Input
        aria-label="Description"
        placeholder="Description…"
        value={line.item_description}
        onChange={(event) => {
          const text = event.target.value;
          onChange((current) => ({ ...current, item_description: text }));
        }}
        className="h-8"
      />
      {numberCell('quantity', 'Qty', { step: 0.01 })}
      {numberCell('unit_price', 'Unit Price', { step: 0.01 })}
      <span data-slot="line-amount" className="text-right text-sm tabular-nums text-muted-foreground">
        {formatCurrency(line.quantity * line.unit_price, currency)}
      </span>
      {numberCell('discount_percent', 'Disc%', { max: 100, step: 0.5 })}
      {numberCell('tax_rate', 'Tax%', { max: 100, step: 0.5 })}
      <span data-slot="line-total" className="text-right text-sm font-medium tabular-nums">
        {formatCurrency(lineGrossAmount(line), currency)}
      </span>
      <Button
        type="button"
        variant="ghost"
        size="icon-sm"
        aria-label="Remove line"
        onClick={onRemove}
        className="text-muted-foreground hover:text-destructive"
      >
        <Trash2Icon />
      </Button>
    </div>
  );
}

type LineItemsFiguresProps = Required<Pick<LineItemsEditorProps, 'items' | 'docDiscountPercent' | 'currency'>> &
  Pick<LineItemsEditorProps, 'onDocDiscountChange'>;

function LineItemsFigures({ items, docDiscountPercent, onDocDiscountChange, currency }: LineItemsFiguresProps) {
  const totals = calculateDocumentTotals(items, docDiscountPercent);
  return (
    <div data-slot="line-items-figures" className="mt-4 w-80 self-end overflow-hidden rounded-md border text-sm">
      <FigureRow label="Subtotal (excl. VAT)" className="bg-muted/30">
        {formatCurrency(totals.subtotal, currency)}
      </FigureRow>
      {onDocDiscountChange && (
        <FigureRow
          label={
            <span className="flex items-center gap-1">
              Discount
              <DecimalInput
                aria-label="Discount %"
                min={0}
                max={100}
                step={0.5}
                value={docDiscountPercent}
                onValueChange={onDocDiscountChange}
                className="h-6 w-14 border-0 px-1 text-right shadow-none"
              />
              %
            </span>
          }
        >
          <DiscountAmount amount={totals.docDiscount} currency={currency} />
        </FigureRow>
      )}
      <FigureRow label="Taxable Amount" className="bg-muted/30">
        {formatCurrency(totals.taxableAmount, currency)}
      </FigureRow>
      <FigureRow label="VAT">{formatCurrency(totals.taxTotal, currency)}</FigureRow>
      <FigureRow label="Total" className="bg-muted text-base font-bold">
        {formatCurrency(totals.total, currency)}
      </FigureRow>
    </div>
  );
}
