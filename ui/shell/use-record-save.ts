import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { kFinished, useOneAtATime } from './use-one-at-a-time';

export interface RecordSaveTexts {
  /** "Contact created", "Invoice updated". */
  success: string;
  /** "Failed to save contact". */
  failure: string;
}

/** A failure's second line, when the save knows what the user can mend; undefined for none. */
export type SaveFailureReason<Input> = (failure: unknown, input: Input) => string | undefined;

/**
 * Saves an editor's input one save at a time. `persist` writes and answers where the saved record
 * opens; success shows its toast and goes there, failure shows its toast (with `reason`'s line when
 * it has one), logs the cause and keeps every input as entered. After a success the editor saves no
 * more: until the screen it opened has replaced it, a second press (a double click) would write the
 * record again.
 */
export function useRecordSave<Input>(
  texts: RecordSaveTexts,
  persist: (input: Input) => Promise<string>,
  reason?: SaveFailureReason<Input>,
) {
  const navigate = useNavigate();
  const { running: saving, run } = useOneAtATime(async (input: Input) => {
    try {
      const path = await persist(input);
      toast.success(texts.success);
      navigate(path);
      return kFinished;
    } catch (failure) {
      console.error(`${texts.failure}:`, failure);
      const description = reason?.(failure, input);
      if (description === undefined) toast.error(texts.failure);
      else toast.error(texts.failure, { description });
    }
  });
  return { saving, save: run };
}
