import type { Ref } from 'react';
import { Combobox, ComboboxContent, ComboboxOption, ComboboxTrigger, useComboboxChoice } from '@/components/combobox';
import { CommandItem } from '@/components/command';
import type { ContactRole } from '@/data/records';
import { useContactOptions, type ContactOption } from '@/data/contact-options';

export interface ContactPickerProps {
  value?: string | null;
  onChange(id: string | null): void;
  role?: ContactRole;
  placeholder?: string;
  /** The trigger's, so a form can move the focus there. */
  ref?: Ref<HTMLButtonElement>;
  'aria-invalid'?: boolean;
  'aria-describedby'?: string;
}

const clearLabel = 'Clear selection';

const searchTextOf = (option: ContactOption) => `${option.display_name} ${option.company_name} ${option.email}`;

export function ContactPicker({
  value,
  onChange,
  role,
  placeholder = 'Select contact…',
  ...trigger
}: ContactPickerProps) {
  const { open, setOpen, choose } = useComboboxChoice(onChange);
  const { data: options = [] } = useContactOptions(role);
  const chosen = options.find((option) => option.id === value);

  return (
    <Combobox open={open} onOpenChange={setOpen}>
      <ComboboxTrigger
        open={open}
        variant="outline"
        data-slot="contact-picker"
        label={chosen?.display_name}
        placeholder={placeholder}
        {...trigger}
      />
      <ComboboxContent className="w-80" searchPlaceholder="Search…" emptyText="No contacts found.">
        {value ? (
          <CommandItem value={clearLabel} keywords={[clearLabel]} onSelect={() => choose(null)}>
            <span className="text-muted-foreground">{clearLabel}</span>
          </CommandItem>
        ) : null}
        {options.map((option) => (
          <ComboboxOption
            key={option.id}
            value={option.id}
            keywords={[searchTextOf(option)]}
            checked={option.id === value}
            onSelect={() => choose(option.id)}
          >
            <span className="truncate font-medium">{option.display_name}</span>
            {option.email ? <span className="truncate text-xs text-muted-foreground">{option.email}</span> : null}
          </ComboboxOption>
        ))}
      </ComboboxContent>
    </Combobox>
  );
}
