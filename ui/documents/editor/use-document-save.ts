import { toLineValues, type EditableLineItem, type LineValues } from '@/documents/lines/line-items';
import { useRecordSave, type RecordSaveTexts } from '@/shell/use-record-save';

export interface DocumentSaveTexts extends RecordSaveTexts {
  /** Where a saved document opens, followed by its id: "/invoices". */
  path: string;
  /** "invoice", as in "already used by another invoice". */
  noun: string;
}

/** Writes the header and the lines; answers the document's id. */
export type PersistDocument<Header> = (header: Header, lines: LineValues[]) => Promise<string>;

// The database's refusal of a number that another document of the kind has.
const numberTaken = /UNIQUE constraint failed: (?:invoices|quotes)\.number$/;

function isNumberTaken(failure: unknown): boolean {
  return numberTaken.test(failure instanceof Error ? failure.message : String(failure));
}

/** One save at a time, as `useRecordSave`; a saved document opens at `path` and its id. */
export function useDocumentSave<Header extends { number: string }>(
  texts: DocumentSaveTexts,
  persist: PersistDocument<Header>,
) {
  const { saving, save } = useRecordSave<{ header: Header; lines: readonly EditableLineItem[] }>(
    texts,
    async ({ header, lines }) => `${texts.path}/${await persist(header, toLineValues(lines))}`,
    (failure, { header }) =>
      isNumberTaken(failure) ? `The number ${header.number} is already used by another ${texts.noun}.` : undefined,
  );
  return { saving, save: (header: Header, lines: readonly EditableLineItem[]) => save({ header, lines }) };
}
