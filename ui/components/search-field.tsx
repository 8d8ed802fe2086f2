import { SearchIcon } from 'lucide-react';
import type { ComponentProps } from 'react';
import { Input } from './input';
import { mergeClassNames } from './merge-class-names';

// "sm" is the compact toolbar of the document and purchasing lists.
const sizes = {
  default: { icon: 'left-2.5 size-4', input: 'h-8 pl-8' },
  sm: { icon: 'left-2 size-3.5', input: 'h-7 pl-7 text-xs md:text-xs' },
} as const;

export type SearchFieldProps = Omit<ComponentProps<'input'>, 'type' | 'value' | 'onChange' | 'size'> & {
  value: string;
  onValueChange(text: string): void;
  size?: keyof typeof sizes;
};

/** A list's search box, at most 20rem wide, with the magnifier inside its left edge. */
export function SearchField({ value, onValueChange, size = 'default', ...props }: SearchFieldProps) {
  return (
    <div className="relative w-full max-w-xs">
      <SearchIcon
        className={mergeClassNames(
          'pointer-events-none absolute top-1/2 -translate-y-1/2 text-muted-foreground',
          sizes[size].icon,
        )}
      />
      <Input
        type="search"
        className={sizes[size].input}
        value={value}
        onChange={(event) => onValueChange(event.target.value)}
        {...props}
      />
    </div>
  );
}
