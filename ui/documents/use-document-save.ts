import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { toLineValues, type EditableLineItem, type LineValues } from './line-items';

export interface DocumentSaveTexts {
  /** "Invoice created", "Quote updated". */
  success: string;
  /** "Failed to save invoice". */
  failure: string;
  /** Where a saved document opens, followed by its id: "/invoices". */
  path: string;
}

/** Writes the header and the lines; answers the document's id. */
export type PersistDocument<Header> = (header: Header, lines: LineValues[]) => Promise<string>;

/**
 * One save at a time; success shows its toast and opens the document, failure shows its toast,
 * logs the cause and keeps every input as entered.
 */
export function useDocumentSave<Header>(texts: DocumentSaveTexts, persist: PersistDocument<Header>) {
  const navigate = useNavigate();
  const [saving, setSaving] = useState(false);
  // Enter in a text field can submit again before the disabled button has been drawn.
  const running = useRef(false);
  const save = async (header: Header, lines: readonly EditableLineItem[]) => {
    if (running.current) return;
    running.current = true;
    setSaving(true);
    try {
      const id = await persist(header, toLineValues(lines));
      toast.success(texts.success);
      navigate(`${texts.path}/${id}`);
    } catch (failure) {
      console.error(`${texts.failure}:`, failure);
      toast.error(texts.failure);
    } finally {
      running.current = false;
      setSaving(false);
    }
  };
  return { saving, save };
}
