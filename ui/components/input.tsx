import type { ComponentProps } from 'react';
import { mergeClassNames } from './merge-class-names';
import { fieldWithMessage, useValidationMessage, type ValidationMessageProps } from './validation-message';

export const fieldClassNames =
  'rounded-md border border-input bg-transparent shadow-xs outline-none transition-[color,box-shadow] placeholder:text-muted-foreground focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50 aria-invalid:border-destructive aria-invalid:ring-destructive/20 disabled:cursor-not-allowed disabled:opacity-50 dark:bg-input/30 dark:aria-invalid:ring-destructive/40';

type InputProps = ComponentProps<'input'> &
  Pick<ValidationMessageProps<HTMLInputElement>, 'onValidationMessage' | 'customValidity'>;

/** A text field; when it refuses a submit, its message shows under it (see `useValidationMessage`). */
export function Input({
  className,
  type,
  ref,
  onInvalid,
  onChange,
  onValidationMessage,
  customValidity,
  ...props
}: InputProps) {
  const validation = useValidationMessage({
    ref,
    onInvalid,
    onChange,
    onValidationMessage,
    customValidity,
    'aria-describedby': props['aria-describedby'],
  });
  const input = (
    <input
      type={type}
      data-slot="input"
      autoComplete="off"
      className={mergeClassNames(
        fieldClassNames,
        'h-9 w-full min-w-0 px-3 py-1 text-base selection:bg-primary selection:text-primary-foreground file:border-0 file:bg-transparent file:text-sm file:font-medium md:text-sm',
        className,
      )}
      {...props}
      {...validation.controlProps}
    />
  );
  return fieldWithMessage(input, validation);
}
