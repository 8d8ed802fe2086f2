import { defaultFilter } from 'cmdk';
import { CheckIcon, ChevronsUpDownIcon } from 'lucide-react';
import { useState } from 'react';
import { Button } from '@/components/button';
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from '@/components/command';
import { mergeClassNames } from '@/components/merge-class-names';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import type { ContactRole } from '@/data/records';
import { useContactOptions, type ContactOption } from './contact-options';

export interface ContactPickerProps {
  value?: string | null;
  onChange(id: string | null): void;
  role?: ContactRole;
  placeholder?: string;
}

const clearLabel = 'Clear selection';

const searchTextOf = (option: ContactOption) => `${option.display_name} ${option.company_name} ${option.email}`;

// Items are identified by id so that two contacts with the same texts stay apart; only the
// search text (the keywords) is matched, never the id itself.
const matchKeywords = (_value: string, search: string, keywords?: string[]) =>
  defaultFilter(keywords?.join(' ') ?? '', search);

export function ContactPicker({ value, onChange, role, placeholder = 'Select contact…' }: ContactPickerProps) {
  const [open, setOpen] = useState(false);
  const { data: options = [] } = useContactOptions(role);
  const chosen = options.find((option) => option.id === value);
  const choose = (id: string | null) => {
    onChange(id);
    setOpen(false);
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button
          type="button"
          variant="outline"
          role="combobox"
          aria-expanded={open}
          data-slot="contact-picker"
          className="w-full justify-between font-normal"
        >
          <span className={mergeClassNames('truncate', !chosen && 'text-muted-foreground')}>
            {chosen ? chosen.display_name : placeholder}
          </span>
          <ChevronsUpDownIcon className="size-4 shrink-0 opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-80 p-0">
        <Command filter={matchKeywords}>
          <CommandInput placeholder="Search…" />
          <CommandList>
            <CommandEmpty>No contacts found.</CommandEmpty>
            <CommandGroup>
              {value ? (
                <CommandItem value={clearLabel} keywords={[clearLabel]} onSelect={() => choose(null)}>
                  <span className="text-muted-foreground">{clearLabel}</span>
                </CommandItem>
              ) : null}
              {options.map((option) => (
                <CommandItem
                  key={option.id}
                  value={option.id}
                  keywords={[searchTextOf(option)]}
                  onSelect={() => choose(option.id)}
                >
                  <CheckIcon className={mergeClassNames('size-4', option.id === value ? 'opacity-100' : 'opacity-0')} />
                  <div className="flex min-w-0 flex-col">
                    <span className="truncate font-medium">{option.display_name}</span>
                    {option.email ? <span className="truncate text-xs text-muted-foreground">{option.email}</span> : null}
                  </div>
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
