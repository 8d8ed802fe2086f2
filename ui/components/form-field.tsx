import type { ReactNode } from 'react';
import { Label } from '@/components/label';
import { mergeClassNames } from '@/components/merge-class-names';

export interface FormFieldProps {
  label: string;
  /** The id of the control, so the label names it. */
  htmlFor?: string;
  className?: string;
  children: ReactNode;
}

/** A document editor's field under its small upper-case label. */
export function FormField({ label, htmlFor, className, children }: FormFieldProps) {
  return (
    <div data-slot="form-field" className={mergeClassNames('flex min-w-0 flex-col gap-1.5', className)}>
      <Label htmlFor={htmlFor} className="text-xs uppercase text-muted-foreground">
        {label}
      </Label>
      {children}
    </div>
  );
}
