import { DecimalField, type DecimalFieldProps } from '@/components/decimal-field';

export type DecimalInputProps = Omit<DecimalFieldProps, 'fallback'>;

/**
 * A line's number field: every keystroke is handed on as a number, and an emptied field, or one
 * that reads as no number, counts as 0 at once (the latter still refuses the submit).
 */
export function DecimalInput(props: DecimalInputProps) {
  return <DecimalField fallback={0} {...props} />;
}
