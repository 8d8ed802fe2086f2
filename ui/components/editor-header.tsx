import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Button } from './button';
import { Card } from './card';

export interface EditorHeaderProps {
  title: ReactNode;
  submitLabel: string;
  saving: boolean;
  /** Also disabled while saving. */
  disabled?: boolean;
}

/** The back link over the card with a record editor's title and submit button. */
export function EditorHeader({ title, submitLabel, saving, disabled = false }: EditorHeaderProps) {
  const navigate = useNavigate();
  return (
    <>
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
        <Button type="submit" size="sm" disabled={saving || disabled}>
          {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
          {submitLabel}
        </Button>
      </Card>
    </>
  );
}
