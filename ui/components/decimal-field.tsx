import { useState, type ComponentProps } from 'react';
import { decimalRefusal, readDecimalText, writeDecimalText, type DecimalLimits } from '@/data/decimal-text';
import { currentNumberSeparators } from '@/data/money';
import { Input } from './input';

export type DecimalFieldProps = Omit<
  ComponentProps<typeof Input>,
  'type' | 'value' | 'onChange' | 'min' | 'max' | 'step' | 'customValidity'
> & {
  value: number;
  /** Every keystroke: the text's number, or `fallback` for an empty text or one that reads as none. */
  onValueChange(value: number): void;
  fallback: number;
  limits?: DecimalLimits;
  /** Why the value is refused beyond the field's own limits, '' for nothing (a line amount too large). */
  refusal?: string;
};

const sameNumber = (a: number, b: number) => a === b || (Number.isNaN(a) && Number.isNaN(b));

/**
 * A number field as text, so that the app's decimal separator can be typed: a number input takes
 * only ".". The text stays as typed while it reads as the value, so an emptied field stays empty
 * and "12," waits for its next digit; a value set from outside (a chosen product) replaces it. Its
 * limits refuse a submit as a number input's would, in the same words.
 */
export function DecimalField({
  value,
  onValueChange,
  fallback,
  limits = {},
  refusal = '',
  ...props
}: DecimalFieldProps) {
  const { decimalSeparator, thousandSeparator } = currentNumberSeparators();
  const read = (text: string) => readDecimalText(text, decimalSeparator, thousandSeparator) ?? fallback;
  const [typed, setTyped] = useState(() => writeDecimalText(value, decimalSeparator));
  const shown = sameNumber(read(typed), value) ? typed : writeDecimalText(value, decimalSeparator);
  return (
    <Input
      type="text"
      inputMode="decimal"
      value={shown}
      customValidity={decimalRefusal(shown, limits, decimalSeparator, thousandSeparator) || refusal}
      onChange={(event) => {
        setTyped(event.target.value);
        onValueChange(read(event.target.value));
      }}
      {...props}
    />
  );
}
