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
  /** Shown when there is no value. */
  fallback: Value;
  onChange(value: Value): void;
}

/** A stored text may be blank; it is shown in quotes so that the choice can be seen. */
function storedValueLabel(value: unknown): string {
  const text = String(value);
  return text.trim() === '' ? `"${text}"` : text;
}

/**
 * A select over values of any kind (numbers, the empty text): the primitive takes only non-empty
 * texts, so each choice travels as its position. A stored value that is none of the choices (written
 * by another tool) is offered as one more choice, so the select shows what a save will keep.
 */
export function ChoiceSelect<Value>({ id, choices, value, fallback, onChange }: ChoiceSelectProps<Value>) {
  const missing = value === null || value === undefined;
  const known = missing || choices.some((choice) => choice.value === value);
  const offered = known ? choices : [...choices, { label: storedValueLabel(value), value: value as Value }];
  const shown = offered.findIndex((choice) => choice.value === (missing ? fallback : value));
  return (
    <Select value={String(shown)} onValueChange={(next) => onChange(offered[Number(next)].value)}>
      <SelectTrigger id={id} className="w-full">
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        {offered.map((choice, index) => (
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
  /** An empty stored text shows the fallback, as its readers take it. */
  emptyIsMissing?: boolean;
}

/** A labelled `ChoiceSelect` over one field of a settings form. */
export function ChoiceField<Values extends FieldValues, Value>({
  label,
  id,
  name,
  control,
  choices,
  fallback,
  emptyIsMissing = false,
}: ChoiceFieldProps<Values, Value>) {
  return (
    <FormField label={label} htmlFor={id}>
      <Controller
        control={control}
        name={name}
        render={({ field }) => (
          <ChoiceSelect
            id={id}
            choices={choices}
            value={emptyIsMissing && field.value === '' ? null : (field.value as Value)}
            fallback={fallback}
            onChange={field.onChange}
          />
        )}
      />
    </FormField>
  );
}
