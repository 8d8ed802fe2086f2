import { useState, type ComponentProps } from 'react';
import { Input } from '@/components/input';
import { readDecimal } from './line-item-changes';

export type DecimalInputProps = Omit<ComponentProps<typeof Input>, 'type' | 'value' | 'onChange'> & {
  value: number;
  onValueChange(value: number): void;
};

/**
 * A number field that hands every keystroke on as a number (0 for an emptied field) but keeps the
 * text as typed while it still reads as that number, so a field cleared to type a new amount stays
 * empty instead of showing a 0 in front of what follows. A value set from outside (a chosen
 * product) replaces the text.
 */
export function DecimalInput({ value, onValueChange, ...props }: DecimalInputProps) {
  const [typed, setTyped] = useState(() => String(value));
  const shown = readDecimal(typed) === value ? typed : String(value);
  return (
    <Input
      type="number"
      value={shown}
      onChange={(event) => {
        setTyped(event.target.value);
        onValueChange(readDecimal(event.target.value));
      }}
      {...props}
    />
  );
}
