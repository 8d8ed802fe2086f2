import type { ComponentProps } from 'react';
import { fieldClassNames } from './input';
import { mergeClassNames } from './merge-class-names';

export function Textarea({ className, ...props }: ComponentProps<'textarea'>) {
  return (
    <textarea
      data-slot="textarea"
      autoComplete="off"
      className={mergeClassNames(
        fieldClassNames,
        'field-sizing-content flex min-h-16 w-full resize-y px-3 py-2 text-base md:text-sm',
        className,
      )}
      {...props}
    />
  );
}
