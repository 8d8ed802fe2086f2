import { LoaderCircleIcon, SaveIcon } from 'lucide-react';
import type { FormEventHandler, ReactNode } from 'react';
import type { UseFormRegisterReturn } from 'react-hook-form';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { FormField } from '@/components/form-field';
import { Input } from '@/components/input';
import { mergeClassNames } from '@/components/merge-class-names';
import { useOneAtATime } from '@/shell/use-one-at-a-time';

/** What a settings screen shows while its row loads, and while there is none. */
export function SettingsLoader() {
  return (
    <div data-slot="settings-loader" className="flex h-full items-center justify-center">
      <LoaderCircleIcon aria-label="Loading" className="size-5 animate-spin text-muted-foreground" />
    </div>
  );
}

export interface SettingsFormFrameProps {
  slot: string;
  title: string;
  submitLabel: string;
  saving: boolean;
  onSubmit: FormEventHandler<HTMLFormElement>;
  children: ReactNode;
}

/** A settings form: the title and its submit button above a scrolling body of sections. */
export function SettingsFormFrame({ slot, title, submitLabel, saving, onSubmit, children }: SettingsFormFrameProps) {
  return (
    <form
      data-slot={slot}
      autoComplete="off"
      className="mx-auto flex h-full min-h-0 w-full max-w-6xl flex-col overflow-hidden rounded-lg border bg-card"
      onSubmit={onSubmit}
    >
      <div className="flex shrink-0 items-center justify-between gap-4 border-b px-6 py-3">
        <h2 className="text-sm font-semibold">{title}</h2>
        <Button type="submit" size="sm" disabled={saving}>
          {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
          {submitLabel}
        </Button>
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-8 overflow-y-auto px-6 py-6">{children}</div>
    </form>
  );
}

export interface SettingsSectionProps {
  title: string;
  /** The grid of the section's fields, e.g. "grid-cols-2". */
  gridClassName?: string;
  titleClassName?: string;
  children: ReactNode;
}

export function SettingsSection({ title, gridClassName, titleClassName, children }: SettingsSectionProps) {
  return (
    <section data-slot="settings-section" className="flex flex-col gap-3">
      <h3
        className={mergeClassNames(
          'text-[11px] font-semibold uppercase tracking-wider text-muted-foreground',
          titleClassName,
        )}
      >
        {title}
      </h3>
      <div className={mergeClassNames('grid gap-4', gridClassName)}>{children}</div>
    </section>
  );
}

/** A labelled number input; `registration` is what the form's `register` answers for its field. */
export function SettingsNumberField({
  label,
  id,
  step,
  min,
  max,
  registration,
}: {
  label: string;
  id: string;
  step: string;
  min?: number;
  max?: number;
  registration: UseFormRegisterReturn;
}) {
  return (
    <FormField label={label} htmlFor={id}>
      <Input id={id} type="number" step={step} min={min} max={max} {...registration} />
    </FormField>
  );
}

/**
 * Saves the form's values one save at a time (see `useOneAtATime`), with the success toast or the
 * screen's own failure report; `saving` is true while a save runs. The form keeps its input either way.
 */
export function useSettingsSave<Values>(
  save: (values: Values) => Promise<void>,
  successText: string,
  reportFailure: (error: unknown) => void,
) {
  const { running: saving, run } = useOneAtATime(async (values: Values) => {
    try {
      await save(values);
      toast.success(successText);
    } catch (error) {
      reportFailure(error);
    }
  });
  return { saving, run };
}
