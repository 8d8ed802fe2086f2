import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';

/**
 * Runs `save` one at a time: Enter in a field can submit again before the disabled button has been
 * drawn, and such a submit is ignored. `saving` is true while one runs; `save` reports its own outcome.
 */
export function useOneSaveAtATime<Input>(save: (input: Input) => Promise<void>) {
  const [saving, setSaving] = useState(false);
  const running = useRef(false);
  const run = async (input: Input) => {
    if (running.current) return;
    running.current = true;
    setSaving(true);
    try {
      await save(input);
    } finally {
      running.current = false;
      setSaving(false);
    }
  };
  return { saving, run };
}

export interface RecordSaveTexts {
  /** "Contact created", "Invoice updated". */
  success: string;
  /** "Failed to save contact". */
  failure: string;
}

/**
 * Saves an editor's input one save at a time. `persist` writes and answers where the saved record
 * opens; success shows its toast and goes there, failure shows its toast, logs the cause and keeps
 * every input as entered.
 */
export function useRecordSave<Input>(texts: RecordSaveTexts, persist: (input: Input) => Promise<string>) {
  const navigate = useNavigate();
  const { saving, run } = useOneSaveAtATime(async (input: Input) => {
    try {
      const path = await persist(input);
      toast.success(texts.success);
      navigate(path);
    } catch (failure) {
      console.error(`${texts.failure}:`, failure);
      toast.error(texts.failure);
    }
  });
  return { saving, save: run };
}
