import * as LabelPrimitive from '@radix-ui/react-label';
import type { ComponentProps } from 'react';
import { mergeClassNames } from './merge-class-names';

export function Label({ className, ...props }: ComponentProps<typeof LabelPrimitive.Root>) {
  return (
    <LabelPrimitive.Root
      data-slot="label"
      className={mergeClassNames(
        'flex select-none items-center gap-2 text-sm font-medium leading-none group-data-[disabled=true]:pointer-events-none group-data-[disabled=true]:opacity-50 [:disabled+&]:cursor-not-allowed [:disabled+&]:opacity-50',
        className,
      )}
      {...props}
    />
  );
}
