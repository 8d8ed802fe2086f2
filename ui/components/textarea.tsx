import type { ComponentProps } from 'react';
import { fieldClassNames } from './input';
import { mergeClassNames } from './merge-class-names';
import { fieldWithMessage, useValidationMessage } from './validation-message';

/** A text area; when it refuses a submit, its message shows under it (see `useValidationMessage`). */
export function Textarea({ className, ref, onInvalid, onChange, ...props }: ComponentProps<'textarea'>) {
  const validation = useValidationMessage({ ref, onInvalid, onChange, 'aria-describedby': props['aria-describedby'] });
  const textarea = (
    <textarea
      data-slot="textarea"
      autoComplete="off"
      className={mergeClassNames(
        fieldClassNames,
        'field-sizing-content flex min-h-16 w-full resize-y px-3 py-2 text-base md:text-sm',
        className,
      )}
      {...props}
      {...validation.controlProps}
    />
  );
  return fieldWithMessage(textarea, validation);
}
