import type { ReactNode } from 'react';
import { Controller, type Control, type FieldPath, type FieldValues } from 'react-hook-form';
import { Select, SelectContent, SelectTrigger, SelectValue } from './select';

export interface FormSelectProps<Values extends FieldValues> {
  control: Control<Values>;
  name: FieldPath<Values>;
  id: string;
  placeholder?: string;
  /** Its `SelectItem`s. */
  children: ReactNode;
}

/** A small select over one text field of a form; an empty field shows the placeholder. */
export function FormSelect<Values extends FieldValues>({
  control,
  name,
  id,
  placeholder,
  children,
}: FormSelectProps<Values>) {
  return (
    <Controller
      control={control}
      name={name}
      render={({ field }) => (
        <Select value={field.value ?? ''} onValueChange={field.onChange}>
          <SelectTrigger id={id} size="sm" className="w-full">
            <SelectValue placeholder={placeholder} />
          </SelectTrigger>
          <SelectContent>{children}</SelectContent>
        </Select>
      )}
    />
  );
}
