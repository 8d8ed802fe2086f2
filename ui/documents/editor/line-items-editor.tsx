import { GripVerticalIcon, PlusIcon, Trash2Icon } from 'lucide-react';
import { memo, useCallback, useState, type CSSProperties } from 'react';
import { Button } from '@/components/button';
import { mergeClassNames } from '@/components/merge-class-names';
import { Separator } from '@/components/separator';
import { ValidationMessage } from '@/components/validation-message';
import { amountLimits, percentLimits } from '@/data/amount-bound';
import type { DecimalLimits } from '@/data/decimal-text';
import { currentNumberSeparators, formatCurrency } from '@/data/money';
import type { ProductOption } from '@/data/product-options';
import { DiscountAmount, FigureRow } from '@/documents/lines/document-figures';
import { lineAmountRefusal } from '@/documents/lines/line-bounds';
import { lineGrossAmount, type EditableLineItem } from '@/documents/lines/line-items';
import { DecimalInput } from './decimal-input';
import { LineDescriptionInput } from './line-description-input';
import { appendBlankLine, changeLine, removeLine, withProductChoice, type NumericLineField } from './line-item-changes';
import { ProductPicker } from './product-picker';
import { useFollowingTotals } from './use-following-totals';

/** A change to the lines, made to whatever list the parent holds when it applies it. */
export type LinesChange = (items: readonly EditableLineItem[]) => EditableLineItem[];

export interface LineItemsEditorProps {
  items: readonly EditableLineItem[];
  /**
   * Called with every change. Two keys may arrive before the parent has drawn the first one's list,
   * so a change is handed over as a function of the current list, never as a list of its own.
   * A stable function lets the lines that did not change skip drawing.
   */
  onChange(change: LinesChange): void;
  docDiscountPercent?: number;
  /** Given, the figures box offers the document discount for editing. */
  onDocDiscountChange?(percent: number): void;
  currency?: string;
}

// Description keeps a usable width; a window too narrow for the columns scrolls them sideways. The
// Amount and Total columns widen for the longest figure of the lines (see `figureColumn`).
const lineGrid =
  'grid grid-cols-[20px_150px_minmax(12rem,1fr)_70px_96px_var(--line-amount)_56px_56px_var(--line-total)_32px] items-center gap-1.5';

interface LineFigureTexts {
  /** The currency and separators they were written with. */
  writtenWith: string;
  amount: string;
  total: string;
}

// A line's figures as drawn, kept while the line is the same object: the columns' widths read every
// line's, and a key typed into one line should write that line's alone.
const figureTextsOf = new WeakMap<EditableLineItem, LineFigureTexts>();

function lineFigureTexts(line: EditableLineItem, currency: string): LineFigureTexts {
  const { decimalSeparator, thousandSeparator } = currentNumberSeparators();
  const writtenWith = `${currency} ${decimalSeparator} ${thousandSeparator}`;
  const known = figureTextsOf.get(line);
  if (known?.writtenWith === writtenWith) return known;
  const texts = {
    writtenWith,
    amount: formatCurrency(line.quantity * line.unit_price, currency),
    total: formatCurrency(lineGrossAmount(line), currency),
  };
  figureTextsOf.set(line, texts);
  return texts;
}

// A figure's width in characters of the grid's font ("ch", the width of its "0"), whose characters
// are wider than those of the smaller figures: a blank or a mark counts half a digit.
const figureWidth = (text: string) => [...text].reduce((width, char) => width + (/[\s.,']/.test(char) ? 0.5 : 1), 0);

/** A figure column's width: 96px, or that of its widest figure, so that no figure runs under the field beside it. */
function figureColumn(texts: readonly string[]): string {
  return `max(96px, ${Math.max(0, ...texts.map(figureWidth))}ch)`;
}

const headerLabels = ['', 'Product', 'Description', 'Qty', 'Unit Price', 'Amount', 'Disc%', 'Tax%', 'Total', ''];
const numberLabels: Record<NumericLineField, string> = {
  quantity: 'Qty',
  unit_price: 'Unit Price',
  discount_percent: 'Disc%',
  tax_rate: 'Tax%',
};

type LineChange = (line: EditableLineItem) => EditableLineItem;

const lineFieldClassName = 'h-8';

/**
 * The lines of a document and its figures. The parent owns the lines; every change comes back as a
 * new list in which the other lines are the same objects, so only the changed line draws again.
 */
export const LineItemsEditor = memo(function LineItemsEditor({
  items,
  onChange,
  docDiscountPercent = 0,
  onDocDiscountChange,
  currency = 'ZAR',
}: LineItemsEditorProps) {
  const changeLineOf = useCallback(
    (key: string, change: LineChange) => onChange((current) => changeLine(current, key, change)),
    [onChange],
  );
  const removeLineOf = useCallback((key: string) => onChange((current) => removeLine(current, key)), [onChange]);
  const figureTexts = items.map((line) => lineFigureTexts(line, currency));
  return (
    <div data-slot="line-items-editor" className="flex flex-col">
      {/* The heads and the rows scroll sideways together, so every head stays over its column. */}
      <div className="overflow-x-auto">
        <div
          className="min-w-fit"
          style={
            {
              '--line-amount': figureColumn(figureTexts.map((texts) => texts.amount)),
              '--line-total': figureColumn(figureTexts.map((texts) => texts.total)),
            } as CSSProperties
          }
        >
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
                  onChange={changeLineOf}
                  onRemove={removeLineOf}
                />
              ))
            )}
          </div>
        </div>
      </div>
      <Button
        type="button"
        variant="outline"
        size="sm"
        className="mt-2 self-start"
        onClick={() => onChange(appendBlankLine)}
      >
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
});

/** Each refusal once, after the fields it stands for: a line amount too large refuses Qty and Unit Price alike. */
function namedMessages(messages: Partial<Record<NumericLineField, string>>): string[] {
  const fields = new Map<string, string[]>();
  for (const field of Object.keys(numberLabels) as NumericLineField[]) {
    const message = messages[field];
    if (message) fields.set(message, [...(fields.get(message) ?? []), numberLabels[field]]);
  }
  return [...fields].map(([message, labels]) => `${labels.join(', ')}: ${message}`);
}

interface LineRowProps {
  line: EditableLineItem;
  currency: string;
  onChange(key: string, change: LineChange): void;
  onRemove(key: string): void;
}

// Drawn again only when its own line (or the currency) changes: typing costs the same at any length.
const LineRow = memo(function LineRow({ line, currency, onChange: changeLineOf, onRemove }: LineRowProps) {
  const lineKey = line._key;
  // The cells have no room for a refused field's message: the row shows them under its cells.
  const [messages, setMessages] = useState<Partial<Record<NumericLineField, string>>>({});
  const showMessage = useCallback(
    (field: NumericLineField, message: string) => setMessages((current) => ({ ...current, [field]: message })),
    [],
  );
  // Stable, so that a key in one field leaves the row's other fields and its picker undrawn.
  const chooseProduct = useCallback(
    (product: ProductOption | null) => changeLineOf(lineKey, (current) => withProductChoice(current, product)),
    [changeLineOf, lineKey],
  );
  const describe = useCallback(
    (text: string) => changeLineOf(lineKey, (current) => ({ ...current, item_description: text })),
    [changeLineOf, lineKey],
  );
  const amountRefusal = lineAmountRefusal(line, currency);
  const figures = lineFigureTexts(line, currency);
  const numberCell = (field: NumericLineField, limits: DecimalLimits, refusal = '') => (
    <NumberCell
      field={field}
      lineKey={lineKey}
      value={line[field]}
      limits={limits}
      refusal={refusal}
      onLineChange={changeLineOf}
      onMessage={showMessage}
    />
  );
  const shownMessages = namedMessages(messages);
  return (
    <div data-slot="line-item-row" className="px-2 py-1.5 even:bg-muted/30">
      <div className={lineGrid}>
        <GripVerticalIcon aria-hidden className="size-4 text-muted-foreground/40" />
        <LineProductPicker value={line.product_id} onChange={chooseProduct} />
        <LineDescriptionInput value={line.item_description} onText={describe} className={lineFieldClassName} />
        {numberCell('quantity', amountLimits, amountRefusal)}
        {numberCell('unit_price', amountLimits, amountRefusal)}
        <span
          data-slot="line-amount"
          className="whitespace-nowrap text-right text-sm tabular-nums text-muted-foreground"
        >
          {figures.amount}
        </span>
        {numberCell('discount_percent', percentLimits)}
        {numberCell('tax_rate', percentLimits)}
        <span data-slot="line-total" className="whitespace-nowrap text-right text-sm font-medium tabular-nums">
          {figures.total}
        </span>
        <Button
          type="button"
          variant="ghost"
          size="icon-sm"
          aria-label="Remove line"
          onClick={() => onRemove(line._key)}
          className="text-muted-foreground hover:text-destructive"
        >
          <Trash2Icon />
        </Button>
      </div>
      {shownMessages.map((message) => (
        <ValidationMessage key={message} className="pt-1" message={message} />
      ))}
    </div>
  );
});

const LineProductPicker = memo(ProductPicker);

interface NumberCellProps {
  field: NumericLineField;
  lineKey: string;
  value: number;
  limits: DecimalLimits;
  refusal: string;
  onLineChange(key: string, change: LineChange): void;
  onMessage(field: NumericLineField, message: string): void;
}

// Drawn again only when its own value or refusal changes.
const NumberCell = memo(function NumberCell({
  field,
  lineKey,
  value,
  limits,
  refusal,
  onLineChange,
  onMessage,
}: NumberCellProps) {
  return (
    <DecimalInput
      aria-label={numberLabels[field]}
      limits={limits}
      refusal={refusal}
      value={value}
      onValueChange={(typed) => onLineChange(lineKey, (current) => ({ ...current, [field]: typed }))}
      onValidationMessage={(message) => onMessage(field, message)}
      className={mergeClassNames(lineFieldClassName, 'px-2 text-right')}
    />
  );
});

type LineItemsFiguresProps = Required<Pick<LineItemsEditorProps, 'items' | 'docDiscountPercent' | 'currency'>> &
  Pick<LineItemsEditorProps, 'onDocDiscountChange'>;

function LineItemsFigures({ items, docDiscountPercent, onDocDiscountChange, currency }: LineItemsFiguresProps) {
  const totals = useFollowingTotals(items, docDiscountPercent);
  // The discount's field sits inside its label: a refused value's message goes under the row.
  const [discountMessage, setDiscountMessage] = useState('');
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
                limits={percentLimits}
                value={docDiscountPercent}
                onValueChange={onDocDiscountChange}
                onValidationMessage={setDiscountMessage}
                className="h-6 w-14 border-0 px-1 text-right shadow-none"
              />
              %
            </span>
          }
        >
          <DiscountAmount amount={totals.docDiscount} currency={currency} />
        </FigureRow>
      )}
      {discountMessage ? <ValidationMessage className="px-3 pb-1.5" message={discountMessage} /> : null}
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
