import { defaultFilter } from 'cmdk';
import { CheckIcon, ChevronsUpDownIcon } from 'lucide-react';
import { useState } from 'react';
import { Button } from '@/components/button';
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from '@/components/command';
import { mergeClassNames } from '@/components/merge-class-names';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { useBusinessProfile } from '@/data/business-profile';
import { formatCurrency } from '@/data/money';
import { useProductOptions, type ProductOption } from './product-options';

export interface ProductPickerProps {
  /** The line's product id, or null for a free line. */
  value: string | null;
  /** The chosen product, or null for "Remove product link". */
  onChange(product: ProductOption | null): void;
  placeholder?: string;
}

// Items are told apart by id (two products may share a name and SKU); the search looks only at
// the text each item carries as its keywords.
const matchKeywords = (_id: string, search: string, keywords: string[] = []) => defaultFilter(keywords.join(' '), search);

const removeLinkValue = 'remove-product-link';

export function ProductPicker({ value, onChange, placeholder = 'Select product…' }: ProductPickerProps) {
  const [open, setOpen] = useState(false);
  const options = useProductOptions().data ?? [];
  // Catalogue prices are in the business's own currency, whatever the document's.
  const priceCurrency = useBusinessProfile().data?.default_currency || 'ZAR';
  const chosen = options.find((option) => option.id === value);
  const choose = (product: ProductOption | null) => {
    onChange(product);
    setOpen(false);
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button
          type="button"
          variant="ghost"
          role="combobox"
          aria-expanded={open}
          data-slot="product-picker"
          className="h-8 w-full justify-between px-2 font-normal"
        >
          <span className={mergeClassNames('truncate', !chosen && 'text-muted-foreground')}>
            {chosen ? chosen.name : placeholder}
          </span>
          <ChevronsUpDownIcon className="size-3.5 opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-72 p-0">
        <Command filter={matchKeywords}>
          <CommandInput placeholder="Search products…" />
          <CommandList>
            <CommandEmpty>No products found.</CommandEmpty>
            <CommandGroup>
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
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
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
    <CommandItem value={option.id} keywords={[`${option.name} ${option.sku}`]} onSelect={() => onSelect(option)}>
      <CheckIcon className={mergeClassNames('size-4', chosen ? 'opacity-100' : 'opacity-0')} />
      <div className="flex min-w-0 flex-col">
        <span className="truncate">{option.name}</span>
        <span className="text-xs text-muted-foreground">
          {formatCurrency(option.unit_price, priceCurrency)}
          {option.unit && ` / ${option.unit}`}
        </span>
      </div>
    </CommandItem>
  );
}
