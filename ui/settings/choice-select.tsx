import type { ReactNode } from 'react';
import { Controller, type Control, type FieldPath, type FieldValues } from 'react-hook-form';
import { FormField } from '@/components/form-field';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';

export interface Choice<Value> {
  label: ReactNode;
  value: Value;
}

export interface ChoiceSelectProps<Value> {
  id?: string;
  choices: readonly Choice<Value>[];
  value: Value | null | undefined;
  /** Shown when the value is none of the choices. */
  fallback: Value;
  onChange(value: Value): void;
}

/**
 * A select over values of any kind (numbers, the empty text): the primitive takes only non-empty
 * texts, so each choice travels as its position.
 */
export function ChoiceSelect<Value>({ id, choices, value, fallback, onChange }: ChoiceSelectProps<Value>) {
  const position = choices.findIndex((choice) => choice.value === value);
  const shown = position >= 0 ? position : choices.findIndex((choice) => choice.value === fallback);
  return (
    <Select value={String(shown)} onValueChange={(next) => onChange(choices[Number(next)].value)}>
      <SelectTrigger id={id} className="w-full">
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        {choices.map((choice, index) => (
          <SelectItem key={index} value={String(index)}>
            {choice.label}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  );
}

export interface ChoiceFieldProps<Values extends FieldValues, Value> {
  label: string;
  id: string;
  name: FieldPath<Values>;
  control: Control<Values>;
  choices: readonly Choice<Value>[];
  fallback: Value;
}

/** A labelled `ChoiceSelect` over one field of a settings form. */
export function ChoiceField<Values extends FieldValues, Value>({ label, id, name, control, choices, fallback }: ChoiceFieldProps<Values, Value>) {
  return (
    <FormField label={label} htmlFor={id}>
      <Controller
        control={control}
        name={name}
        render={({ field }) => (
          <ChoiceSelect id={id} choices={choices} value={field.value as Value} fallback={fallback} onChange={field.onChange} />
        )}
      />
    </FormField>
  );
}
