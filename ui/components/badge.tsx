import { Slot } from '@radix-ui/react-slot';
import { cva } from 'class-variance-authority';
import type { ComponentProps } from 'react';
import { mergeClassNames } from './merge-class-names';

export type BadgeVariant = 'default' | 'secondary' | 'destructive' | 'outline' | 'ghost' | 'link';

const badgeVariants = cva(
  'inline-flex w-fit shrink-0 items-center justify-center gap-1 overflow-hidden whitespace-nowrap rounded-full border border-transparent px-2 py-0.5 text-xs font-medium transition-[color,box-shadow] focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/50 aria-invalid:border-destructive aria-invalid:ring-destructive/20 dark:aria-invalid:ring-destructive/40 [&>svg]:pointer-events-none [&>svg]:size-3',
  {
    variants: {
      variant: {
        default: 'bg-primary text-primary-foreground',
        secondary: 'bg-secondary text-secondary-foreground',
        destructive: 'bg-destructive text-white dark:bg-destructive/60',
        outline: 'border-border text-foreground',
        ghost: '',
        link: 'text-primary underline-offset-4 hover:underline',
      } satisfies Record<BadgeVariant, string>,
    },
    defaultVariants: { variant: 'default' },
  },
);

export type BadgeProps = ComponentProps<'span'> & { variant?: BadgeVariant; asChild?: boolean };

export function Badge({ className, variant = 'default', asChild = false, ...props }: BadgeProps) {
  const Element = asChild ? Slot : 'span';
  return (
    <Element
      data-slot="badge"
      data-variant={variant}
      className={mergeClassNames(badgeVariants({ variant }), className)}
      {...props}
    />
  );
}
