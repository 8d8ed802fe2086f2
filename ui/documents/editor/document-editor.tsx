import { ArrowLeftIcon, LoaderCircleIcon, SaveIcon } from 'lucide-react';
import { memo, useCallback, type ReactNode } from 'react';
import { useWatch, type Path, type PathValue, type UseFormReturn } from 'react-hook-form';
import { useNavigate } from 'react-router';
import { Button } from '@/components/button';
import { FormField } from '@/components/form-field';
import { mergeClassNames } from '@/components/merge-class-names';
import { Textarea } from '@/components/textarea';
import type { EditorRecord } from '@/data/editor-record';
import { DocumentFigures } from '@/documents/lines/document-figures';
import type { EditableLineItem } from '@/documents/lines/line-items';
import { LineItemsEditor, type LinesChange } from './line-items-editor';
import { useFollowingTotals } from './use-following-totals';

/** The header fields every document editor holds besides its own. */
export interface DocumentFormFields {
  discount_percent: number;
  currency: string;
  notes: string;
  terms_and_conditions: string;
}

export interface DocumentEditorProps<Header extends DocumentFormFields> {
  form: UseFormReturn<Header>;
  /** The form's `data-slot`, e.g. "invoice-form". */
  slot: string;
  /** Starts the ids of the notes and terms fields, e.g. "invoice" gives "invoice-notes". */
  idPrefix: string;
  caption: string;
  submitLabel: string;
  notesPlaceholder: string;
  termsPlaceholder: string;
  /** The document's own fields (number, customer, status, dates, references); drawn again only when its own props change. */
  header: ReactNode;
  lines: EditableLineItem[];
  /** Applies a change to the lines held; a stable function, so unchanged lines skip drawing. */
  onLinesChange(change: LinesChange): void;
  canSave: boolean;
  saving: boolean;
  onSave(header: Header): Promise<void>;
}

// The shared fields by name; every header type that the editor takes has them.
const field = <Header extends DocumentFormFields>(name: keyof DocumentFormFields) => name as Path<Header>;

/**
 * An invoice or quote editor: the top bar with the submit button, the document's own header fields,
 * the lines with the document discount, then notes, terms and the figures as they will be saved.
 */
export function DocumentEditor<Header extends DocumentFormFields>(props: DocumentEditorProps<Header>) {
  const { form, lines, canSave, saving } = props;
  const discountPercent = useWatch({ control: form.control, name: field<Header>('discount_percent') }) as number;
  const currency = (useWatch({ control: form.control, name: field<Header>('currency') }) as string) || 'ZAR';
  const changeDiscount = useCallback(
    (percent: number) =>
      form.setValue(field<Header>('discount_percent'), percent as PathValue<Header, Path<Header>>, {
        shouldDirty: true,
      }),
    [form],
  );
  return (
    <form
      data-slot={props.slot}
      className={mergeClassNames(frameClassName, fieldsSizedByTheirBoxes)}
      // Enter in a text field submits even while the button is disabled in some engines.
      onSubmit={form.handleSubmit((header) => (canSave ? props.onSave(header) : undefined))}
    >
      <DocumentEditorTopBar caption={props.caption}>
        <Button type="submit" size="sm" disabled={!canSave}>
          {saving ? <LoaderCircleIcon className="animate-spin" /> : <SaveIcon />}
          {props.submitLabel}
        </Button>
      </DocumentEditorTopBar>
      {props.header}
      <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">
        <LineItemsEditor
          items={lines}
          onChange={props.onLinesChange}
          docDiscountPercent={discountPercent}
          onDocDiscountChange={changeDiscount}
          currency={currency}
        />
      </div>
      <div className="flex items-end justify-between gap-6 border-t bg-card px-6 py-4">
        <NotesFields
          form={form}
          idPrefix={props.idPrefix}
          notesPlaceholder={props.notesPlaceholder}
          termsPlaceholder={props.termsPlaceholder}
        />
        <FollowingFigures lines={lines} discountPercent={discountPercent} currency={currency} />
      </div>
    </form>
  );
}

interface FollowingFiguresProps {
  lines: readonly EditableLineItem[];
  discountPercent: number;
  currency: string;
}

// On its own, so that when the figures follow a change only they draw again.
function FollowingFigures({ lines, discountPercent, currency }: FollowingFiguresProps) {
  const totals = useFollowingTotals(lines, discountPercent);
  return <DocumentFigures totals={totals} discountPercent={discountPercent} currency={currency} />;
}

type NotesFieldsProps<Header extends DocumentFormFields> = Pick<
  DocumentEditorProps<Header>,
  'form' | 'idPrefix' | 'notesPlaceholder' | 'termsPlaceholder'
>;

// The form holds their text; a change of the lines has nothing to draw here.
const NotesFields = memo(function NotesFields<Header extends DocumentFormFields>({
  form,
  idPrefix,
  notesPlaceholder,
  termsPlaceholder,
}: NotesFieldsProps<Header>) {
  return (
    <div className="grid max-w-xl flex-1 grid-cols-2 gap-3">
      <FormField label="Notes" htmlFor={`${idPrefix}-notes`}>
        <Textarea
          id={`${idPrefix}-notes`}
          placeholder={notesPlaceholder}
          className="min-h-16 resize-none"
          {...form.register(field<Header>('notes'))}
        />
      </FormField>
      <FormField label="Terms & Conditions" htmlFor={`${idPrefix}-terms`}>
        <Textarea
          id={`${idPrefix}-terms`}
          placeholder={termsPlaceholder}
          className="min-h-16 resize-none"
          {...form.register(field<Header>('terms_and_conditions'))}
        />
      </FormField>
    </div>
  );
}) as <Header extends DocumentFormFields>(props: NotesFieldsProps<Header>) => ReactNode;

export interface DocumentUnavailableProps {
  record: Extract<EditorRecord<unknown>, { status: 'missing' | 'failed' }>;
  /** "Invoice not found". */
  notFoundText: string;
  /** "invoice", as in "The invoice could not be loaded". */
  noun: string;
}

/** Stands in for the editor of a document that has no row or could not be read: nothing to save over. */
export function DocumentUnavailable({ record, notFoundText, noun }: DocumentUnavailableProps) {
  return (
    <div data-slot="document-unavailable" className={frameClassName}>
      <DocumentEditorTopBar caption="" />
      <p className="px-6 py-8 text-sm text-muted-foreground">
        {record.status === 'missing' ? notFoundText : `The ${noun} could not be loaded: ${String(record.error)}`}
      </p>
    </div>
  );
}

// The editor fills the content area's height, at most 72rem wide and centred.
const frameClassName = 'mx-auto flex h-full w-full max-w-6xl flex-col overflow-hidden rounded-md border';

// The editor's fields take their size from their boxes, never from their text: so a key typed lays
// out its own field alone, not every line of the document, which at a few hundred lines fell behind
// the keys and let a click that followed overtake the last of them.
const fieldsSizedByTheirBoxes = '[&_input]:[contain:size_layout] [&_textarea]:[contain:size_layout]';

function DocumentEditorTopBar({ caption, children }: { caption: string; children?: ReactNode }) {
  const navigate = useNavigate();
  return (
    <div className="flex items-center justify-between gap-4 border-b bg-card px-4 py-2">
      <Button type="button" variant="ghost" size="sm" className="text-muted-foreground" onClick={() => navigate(-1)}>
        <ArrowLeftIcon />
        Back
      </Button>
      <div className="flex items-center gap-3">
        <span data-slot="document-editor-caption" className="text-sm text-muted-foreground">
          {caption}
        </span>
        {children}
      </div>
    </div>
  );
}
