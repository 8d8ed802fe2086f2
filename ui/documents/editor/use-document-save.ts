import { toLineValues, type EditableLineItem, type LineValues } from '@/documents/lines/line-items';
import { useRecordSave, type RecordSaveTexts } from '@/shell/use-record-save';

export interface DocumentSaveTexts extends RecordSaveTexts {
  /** Where a saved document opens, followed by its id: "/invoices". */
  path: string;
}

/** Writes the header and the lines; answers the document's id. */
export type PersistDocument<Header> = (header: Header, lines: LineValues[]) => Promise<string>;

/** One save at a time, as `useRecordSave`; a saved document opens at `path` and its id. */
export function useDocumentSave<Header>(texts: DocumentSaveTexts, persist: PersistDocument<Header>) {
  const { saving, save } = useRecordSave<{ header: Header; lines: readonly EditableLineItem[] }>(
    texts,
    async ({ header, lines }) => `${texts.path}/${await persist(header, toLineValues(lines))}`,
  );
  return { saving, save: (header: Header, lines: readonly EditableLineItem[]) => save({ header, lines }) };
}
