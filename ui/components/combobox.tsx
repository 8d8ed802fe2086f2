import { CheckIcon, ChevronsUpDownIcon } from 'lucide-react';
import { useState, type ComponentProps, type ReactNode } from 'react';
import { Button, type ButtonProps } from './button';
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList, matchKeywords } from './command';
import { mergeClassNames } from './merge-class-names';
import { Popover, PopoverContent, PopoverTrigger } from './popover';

export function Combobox(props: ComponentProps<typeof Popover>) {
  return <Popover {...props} />;
}

/** Whether the popup is open, and a choice that hands its value on and closes the popup. */
export function useComboboxChoice<Value>(onChange: (value: Value) => void) {
  const [open, setOpen] = useState(false);
  const choose = (value: Value) => {
    onChange(value);
    setOpen(false);
  };
  return { open, setOpen, choose };
}

export interface ComboboxTriggerProps extends ButtonProps {
  open: boolean;
  /** The chosen entry's text; without one the placeholder shows, muted. */
  label?: string;
  placeholder: string;
  iconClassName?: string;
}

export function ComboboxTrigger({
  open,
  label,
  placeholder,
  iconClassName,
  className,
  ...props
}: ComboboxTriggerProps) {
  return (
    <PopoverTrigger asChild>
      <Button
        type="button"
        role="combobox"
        aria-expanded={open}
        className={mergeClassNames('w-full justify-between font-normal', className)}
        {...props}
      >
        <span className={mergeClassNames('truncate', label === undefined && 'text-muted-foreground')}>
          {label ?? placeholder}
        </span>
        <ChevronsUpDownIcon className={mergeClassNames('size-4 opacity-50', iconClassName)} />
      </Button>
    </PopoverTrigger>
  );
}

export interface ComboboxContentProps {
  searchPlaceholder: string;
  emptyText: string;
  className?: string;
  children: ReactNode;
}

/** The search box over the entries; entries are matched by their keywords alone. */
export function ComboboxContent({ searchPlaceholder, emptyText, className, children }: ComboboxContentProps) {
  return (
    <PopoverContent align="start" className={mergeClassNames('p-0', className)}>
      <Command filter={matchKeywords}>
        <CommandInput placeholder={searchPlaceholder} />
        <CommandList>
          <CommandEmpty>{emptyText}</CommandEmpty>
          <CommandGroup>{children}</CommandGroup>
        </CommandList>
      </Command>
    </PopoverContent>
  );
}

/** An entry with a check mark when chosen and its texts stacked beside it. */
export function ComboboxOption({
  checked,
  children,
  ...props
}: ComponentProps<typeof CommandItem> & { checked: boolean }) {
  return (
    <CommandItem {...props}>
      <CheckIcon className={mergeClassNames('size-4', checked ? 'opacity-100' : 'opacity-0')} />
      <div className="flex min-w-0 flex-col">{children}</div>
    </CommandItem>
  );
}
