import { SearchIcon } from 'lucide-react';
import type { ComponentProps } from 'react';
import { Input } from './input';

export type SearchFieldProps = Omit<ComponentProps<'input'>, 'type' | 'value' | 'onChange'> & {
  value: string;
  onValueChange(text: string): void;
};

/** A list's search box, at most 20rem wide, with the magnifier inside its left edge. */
export function SearchField({ value, onValueChange, ...props }: SearchFieldProps) {
  return (
    <div className="relative w-full max-w-xs">
      <SearchIcon className="pointer-events-none absolute left-2.5 top-1/2 size-4 -translate-y-1/2 text-muted-foreground" />
      <Input type="search" className="h-8 pl-8" value={value} onChange={(event) => onValueChange(event.target.value)} {...props} />
    </div>
  );
}
