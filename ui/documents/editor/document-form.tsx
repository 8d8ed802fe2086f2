import { useEffect, useMemo, useState } from 'react';
import { useForm, useWatch, type DefaultValues, type Path, type PathValue, type UseFormReturn } from 'react-hook-form';
import { useParams } from 'react-router';
import { useEditorRecord, type RecordQuery } from '@/data/editor-record';
import { useHoldsInput } from '@/data/input-on-screen';
import type { LineItem } from '@/data/records';
import type { NumberProposal } from '@/documents/data/document-number';
import {
  documentCreateDefaults,
  type CreateDocumentInput,
  type UpdateDocumentInput,
} from '@/documents/data/document-writes';
import { toIsoDate } from '@/data/dates';
import { newLineItem, toEditableLineItems, type EditableLineItem } from '@/documents/lines/line-items';
import { DocumentEditor, DocumentUnavailable, type DocumentFormFields } from './document-editor';
import { DocumentFormHeader, type DocumentFormHeaderOptions, type DocumentHeaderFields } from './document-form-header';
import type { LinesChange } from './line-items-editor';
import { useDocumentSave } from './use-document-save';

export type DocumentHeader = DocumentFormFields & DocumentHeaderFields;

/** The start values of a new document's header that invoices and quotes share: today's issue date. */
export function initialDocumentHeader(now: Date) {
  return { ...documentCreateDefaults, number: '', contact_id: null, issue_date: toIsoDate(now) };
}

/** What makes an editor an invoice or a quote editor. The `use…` members are hooks. */
export interface DocumentFormSetup<Header extends DocumentHeader, Proposal extends NumberProposal, EditLoad> {
  /** "invoice": the form's slot, its inputs' ids and the load failure's text. */
  noun: string;
  /** "Invoice": captions, buttons and toasts ("New Invoice", "Invoice created", "Invoice not found"). */
  title: string;
  /** Where a saved document opens, followed by its id. */
  path: string;
  notesPlaceholder: string;
  termsPlaceholder: string;
  headerFields: DocumentFormHeaderOptions<Header>;
  /** The header fields the editor saves, as the stored row names them. */
  headerColumns: readonly (keyof Header & string)[];
  initialHeader(now: Date): Header;
  /** The proposed number of a new document. */
  useProposal(): Proposal | undefined;
  /** Besides number, currency and the first blank line, what the proposal sets. */
  adoptProposal?(form: UseFormReturn<Header>, proposal: Proposal): void;
  /** What a new document's editor says beside the second date about the proposal, '' for nothing. */
  dueDateNote?(proposal: Proposal): string;
  useEditLoad(id: string): RecordQuery<EditLoad>;
  /** The stored row and lines of the edit load; null when it holds no document. */
  pickStored(load: EditLoad): { row: Header; lines: LineItem[] } | null;
  /** The mutation that writes a new document; it answers the new id. */
  useCreate(): { mutateAsync(input: CreateDocumentInput<Header>): Promise<string> };
  useUpdate(): { mutateAsync(input: UpdateDocumentInput<Header>): Promise<void> };
}

type AnySetup<Header extends DocumentHeader> = DocumentFormSetup<Header, NumberProposal, unknown>;

/** Creates a document under ".../new" and edits one under ".../:id/edit". */
export function DocumentForm<Header extends DocumentHeader, Proposal extends NumberProposal, EditLoad>({
  setup,
}: {
  setup: DocumentFormSetup<Header, Proposal, EditLoad>;
}) {
  const { id } = useParams();
  const shared = setup as unknown as AnySetup<Header>;
  // Keyed by id, so another document's editor never starts from this one's input.
  return id === undefined ? <NewDocumentForm setup={shared} /> : <EditDocumentForm key={id} id={id} setup={shared} />;
}

const savedTexts = (
  setup: Pick<AnySetup<DocumentHeader>, 'title' | 'noun' | 'path'>,
  outcome: 'created' | 'updated',
) => ({
  success: `${setup.title} ${outcome}`,
  failure: `Failed to save ${setup.noun}`,
  path: setup.path,
  noun: setup.noun,
});

function useHeaderForm<Header extends DocumentHeader>(setup: AnySetup<Header>) {
  const form = useForm<Header>({ defaultValues: setup.initialHeader(new Date()) as DefaultValues<Header> });
  const [lines, setLines] = useState<EditableLineItem[]>([]);
  return { form, lines, setLines };
}

function NewDocumentForm<Header extends DocumentHeader>({ setup }: { setup: AnySetup<Header> }) {
  const { form, lines, setLines } = useHeaderForm(setup);
  const proposal = setup.useProposal();
  const create = setup.useCreate();
  // Every document created here uses up a number, whatever number it was given.
  const { saving, save } = useDocumentSave<Header>(savedTexts(setup, 'created'), (header, savedLines) =>
    create.mutateAsync({ header, lines: savedLines, incrementNumber: true }),
  );
  useHoldsInput(true);

  useEffect(() => {
    if (!proposal) return;
    const set = (name: 'number' | 'currency', value: string) =>
      form.setValue(name as Path<Header>, value as PathValue<Header, Path<Header>>);
    set('number', proposal.number);
    set('currency', proposal.currency);
    setup.adoptProposal?.(form, proposal);
    setLines((current) => (current.length > 0 ? current : [{ ...newLineItem(), tax_rate: proposal.tax }]));
  }, [proposal, form, setup, setLines]);

  // The form draws again at every key in a line; the note changes with the proposal alone.
  const dueDateNote = useMemo(() => (proposal ? setup.dueDateNote?.(proposal) : undefined), [proposal, setup]);
  const view = { setup, form, lines, onLinesChange: setLines, saving, onSave: (header: Header) => save(header, lines) };
  return (
    <DocumentFormView
      {...view}
      dueDateNote={dueDateNote}
      caption={`New ${setup.title}`}
      submitLabel={`Create ${setup.title}`}
      canSave={!saving}
    />
  );
}

function EditDocumentForm<Header extends DocumentHeader>({ id, setup }: { id: string; setup: AnySetup<Header> }) {
  const { form, lines, setLines } = useHeaderForm(setup);
  const [filled, setFilled] = useState(false);
  const stored = useEditorRecord(id, setup.useEditLoad(id), setup.pickStored);
  const update = setup.useUpdate();
  const { saving, save } = useDocumentSave<Header>(savedTexts(setup, 'updated'), async (header, savedLines) => {
    await update.mutateAsync({ id, header, lines: savedLines });
    return id;
  });
  const number = useWatch({ control: form.control, name: 'number' as Path<Header> }) as string;
  const record = stored.status === 'loaded' ? stored.record : undefined;

  // The stored document fills the form once; later re-reads never overwrite what was typed.
  useEffect(() => {
    if (!record) return;
    const header = Object.fromEntries(setup.headerColumns.map((column) => [column, record.row[column]]));
    // The header fields do not draw again for a reset, so the form writes the values into them itself.
    form.reset(header as unknown as Header, { keepFieldsRef: true });
    setLines(toEditableLineItems(record.lines, 15));
    setFilled(true);
  }, [record, form, setup, setLines]);

  if (stored.status === 'missing' || stored.status === 'failed') {
    return <DocumentUnavailable record={stored} notFoundText={`${setup.title} not found`} noun={setup.noun} />;
  }
  const view = { setup, form, lines, onLinesChange: setLines, saving, onSave: (header: Header) => save(header, lines) };
  return (
    <DocumentFormView {...view} caption={`Edit ${number}`} submitLabel="Save Changes" canSave={filled && !saving} />
  );
}

interface DocumentFormViewProps<Header extends DocumentHeader> {
  setup: AnySetup<Header>;
  form: UseFormReturn<Header>;
  lines: EditableLineItem[];
  onLinesChange(change: LinesChange): void;
  caption: string;
  submitLabel: string;
  canSave: boolean;
  saving: boolean;
  onSave(header: Header): Promise<void>;
  dueDateNote?: string;
}

function DocumentFormView<Header extends DocumentHeader>({
  setup,
  dueDateNote,
  ...props
}: DocumentFormViewProps<Header>) {
  return (
    <DocumentEditor
      {...props}
      slot={`${setup.noun}-form`}
      idPrefix={setup.noun}
      notesPlaceholder={setup.notesPlaceholder}
      termsPlaceholder={setup.termsPlaceholder}
      header={
        <DocumentFormHeader {...setup.headerFields} form={props.form} idPrefix={setup.noun} dueDateNote={dueDateNote} />
      }
    />
  );
}
