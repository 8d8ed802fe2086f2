import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from 'lucide-react';
import type { FormEventHandler, ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Button } from './button';
import { Card } from './card';

export interface RecordEditorFormProps {
  slot: string;
  title: ReactNode;
  submitLabel: string;
  saving: boolean;
  /**
   * False in edit mode until the stored record has loaded: the button is disabled, and a submit by
   * Enter in a field saves nothing, so the start values never go over the record.
   */
  ready: boolean;
  onSubmit: FormEventHandler<HTMLFormElement>;
  /** The editor's sections. */
  children: ReactNode;
}

/** A record editor: the back link, the card with its title and submit button, then its sections. */
export function RecordEditorForm({
  slot,
  title,
  submitLabel,
  saving,
  ready,
  onSubmit,
  children,
}: RecordEditorFormProps) {
  const navigate = useNavigate();
  return (
    <form
      data-slot={slot}
      autoComplete="off"
      className="mx-auto flex max-w-6xl flex-col gap-4"
      onSubmit={(event) => (ready ? onSubmit(event) : event.preventDefault())}
    >
      <button
        type="button"
        className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground"
        onClick={() => navigate(-1)}
      >
        <ArrowLeftIcon className="size-4" />
        Back
      </button>
      <Card className="flex-row items-center justify-between gap-4 px-6 py-4">
        <h2 className="truncate text-lg font-semibold">{title}</h2>
        <Button type="submit" size="sm" disabled={saving || !ready}>
          {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
          {submitLabel}
        </Button>
      </Card>
      {children}
    </form>
  );
}
