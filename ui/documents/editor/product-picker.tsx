import { Combobox, ComboboxContent, ComboboxOption, ComboboxTrigger, useComboboxChoice } from '@/components/combobox';
import { CommandItem } from '@/components/command';
import { useDefaultCurrency } from '@/data/business-profile';
import { formatCurrency } from '@/data/money';
import { useProductOptions, type ProductOption } from '@/data/product-options';

export interface ProductPickerProps {
  /** The line's product id, or null for a free line. */
  value: string | null;
  /** The chosen product, or null for "Remove product link". */
  onChange(product: ProductOption | null): void;
  placeholder?: string;
}

const removeLinkValue = 'remove-product-link';

export function ProductPicker({ value, onChange, placeholder = 'Select product…' }: ProductPickerProps) {
  const { open, setOpen, choose } = useComboboxChoice(onChange);
  const options = useProductOptions().data ?? [];
  // Catalogue prices are in the business's own currency, whatever the document's.
  const priceCurrency = useDefaultCurrency();
  const chosen = options.find((option) => option.id === value);
  return (
    <Combobox open={open} onOpenChange={setOpen}>
      <ComboboxTrigger
        open={open}
        variant="ghost"
        data-slot="product-picker"
        className="h-8 px-2"
        iconClassName="size-3.5"
        label={chosen?.name}
        placeholder={placeholder}
      />
      <ComboboxContent className="w-72" searchPlaceholder="Search products…" emptyText="No products found.">
        {value !== null && (
          <CommandItem
            value={removeLinkValue}
            keywords={['Remove product link']}
            onSelect={() => choose(null)}
            className="text-xs text-muted-foreground"
          >
            Remove product link
          </CommandItem>
        )}
        {options.map((option) => (
          <ProductPickerItem
            key={option.id}
            option={option}
            priceCurrency={priceCurrency}
            chosen={option.id === value}
            onSelect={choose}
          />
        ))}
      </ComboboxContent>
    </Combobox>
  );
}

interface ProductPickerItemProps {
  option: ProductOption;
  priceCurrency: string;
  chosen: boolean;
  onSelect(option: ProductOption): void;
}

function ProductPickerItem({ option, priceCurrency, chosen, onSelect }: ProductPickerItemProps) {
  return (
    <ComboboxOption
      value={option.id}
      keywords={[`${option.name} ${option.sku}`]}
      checked={chosen}
      onSelect={() => onSelect(option)}
    >
      <span className="truncate">{option.name}</span>
      <span className="whitespace-nowrap text-xs text-muted-foreground">
        {formatCurrency(option.unit_price, priceCurrency)}
        {option.unit && ` / ${option.unit}`}
      </span>
    </ComboboxOption>
  );
}
