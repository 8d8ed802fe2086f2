import { ArrowLeftIcon, EyeIcon, SquarePenIcon } from 'lucide-react';
import { useMemo, type ReactNode } from 'react';
import { useNavigate, useParams } from 'react-router';
import { Badge, type BadgeVariant } from '@/components/badge';
import { Button } from '@/components/button';
import { CentredLine } from '@/components/centred-line';
import { capitalised } from '@/data/capitalised';
import type { LineItem } from '@/data/records';
import { DocumentFigures } from '@/documents/lines/document-figures';
import { calculateDocumentTotals, toDisplayLineItems } from '@/documents/lines/line-items';
import { useClicksBegunHere } from '@/shell/click-series';
import { DocumentLinesTable } from './document-lines-table';
import { DocumentNotes } from './document-notes';
import { InfoField, type InfoFieldProps } from './info-field';

/** What a detail screen shows of its kind of document besides the shared fields, lines and figures. */
export interface DocumentView {
  badge: { variant: BadgeVariant; label: string };
  /** The buttons after the badge. */
  actions: ReactNode;
  /** The field after "Issued": "Due" or "Valid Until". */
  dueDate: { label: string; value: string };
  /** Fields after the due date. */
  moreFields?: readonly InfoFieldProps[];
  /** A second band row from the second column on, left out when all its values are empty. */
  secondRow: readonly InfoFieldProps[];
  /** "Total" unless given. */
  totalLabel?: string;
}

export interface DetailDocument {
  id: string;
  number: string;
  contact_name: string;
  issue_date: string;
  currency: string;
  discount_percent: number;
  notes: string;
  terms_and_conditions: string;
}

export interface DocumentDetailProps<Data extends { lineItems: LineItem[] }, Document extends DetailDocument> {
  /** "invoice": the slot, the way back to the list and the texts ("Invoice #", "Invoice not found"). */
  noun: 'invoice' | 'quote';
  /** The cached detail read of the route's id. */
  useDetail(id: string): { isPending: boolean; data?: Data; refetch(): unknown };
  /** The document of an answer; absent when no document has the id. */
  document(data: Data): Document | undefined;
  /** `refresh` reads the document again. */
  view(document: Document, refresh: () => void): DocumentView;
}

/**
 * An invoice or quote as its detail screen at ".../:id" shows it: top bar, fields, lines, notes and
 * figures; "Loading…" first, and "… not found" when no document has the id or the read failed.
 */
export function DocumentDetail<Data extends { lineItems: LineItem[] }, Document extends DetailDocument>({
  noun,
  useDetail,
  document: pick,
  view,
}: DocumentDetailProps<Data, Document>) {
  const { id = '' } = useParams();
  const detail = useDetail(id);
  const title = capitalised(noun);
  const document = detail.data && pick(detail.data);
  if (detail.isPending) return <CentredLine place="padded" text="Loading…" />;
  if (!document) return <CentredLine place="padded" text={`${title} not found`} />;
  const refresh = () => void detail.refetch();
  return (
    <LoadedDocument
      noun={noun}
      title={title}
      document={document}
      lineItems={detail.data?.lineItems ?? []}
      view={view(document, refresh)}
    />
  );
}

interface LoadedDocumentProps {
  noun: string;
  title: string;
  document: DetailDocument;
  lineItems: readonly LineItem[];
  view: DocumentView;
}

function LoadedDocument({ noun, title, document, lineItems, view }: LoadedDocumentProps) {
  const navigate = useNavigate();
  // The second click of a double click on the editor's save must not press a button here.
  const ignoreEarlierClicks = useClicksBegunHere();
  const items = useMemo(() => toDisplayLineItems(lineItems), [lineItems]);
  const totals = calculateDocumentTotals(items, document.discount_percent);
  const fields: InfoFieldProps[] = [
    { label: `${title} #`, value: document.number },
    { label: 'Customer', value: document.contact_name },
    { label: 'Issued', value: document.issue_date },
    view.dueDate,
    ...(view.moreFields ?? []),
  ];
  const secondRow = view.secondRow.filter((field) => field.value);
  // The number and the dates take their width, the customer the rest.
  const gridTemplateColumns = fields.map((_, index) => (index === 1 ? '1fr' : 'auto')).join(' ');
  return (
    <div
      data-slot={`${noun}-detail`}
      className="mx-auto flex h-full min-h-0 w-full max-w-6xl flex-col overflow-hidden rounded-lg border"
      onClickCapture={ignoreEarlierClicks}
    >
      <div className="flex items-center justify-between gap-3 border-b bg-card px-4 py-2">
        <Button variant="ghost" size="sm" className="text-muted-foreground" onClick={() => navigate(`/${noun}s`)}>
          <ArrowLeftIcon />
          {title}s
        </Button>
        <div className="flex items-center gap-2">
          <Badge variant={view.badge.variant} className="h-5 text-[10px]">
            {view.badge.label}
          </Badge>
          {view.actions}
        </div>
      </div>
      <div
        data-slot="document-fields"
        className="grid gap-x-8 gap-y-1 border-b bg-card px-4 py-3"
        style={{ gridTemplateColumns }}
      >
        {fields.map((field) => (
          <InfoField key={field.label} keepPlace {...field} />
        ))}
        {secondRow.length > 0 && (
          <div className="flex gap-8" style={{ gridColumn: '2 / -1' }}>
            {secondRow.map((field) => (
              <InfoField key={field.label} {...field} />
            ))}
          </div>
        )}
      </div>
      <DocumentLinesTable items={items} currency={document.currency} />
      <div className="flex items-start justify-between gap-8 border-t bg-card px-4 py-4">
        <DocumentNotes notes={document.notes} terms={document.terms_and_conditions} />
        <DocumentFigures
          totals={totals}
          discountPercent={document.discount_percent}
          currency={document.currency}
          totalLabel={view.totalLabel}
        />
      </div>
    </div>
  );
}

const documentPages = {
  preview: { Icon: EyeIcon, label: 'Preview' },
  edit: { Icon: SquarePenIcon, label: 'Edit' },
};

/** A top-bar button that opens the document's preview or its editor. */
export function DocumentPageButton({ documentPath, page }: { documentPath: string; page: keyof typeof documentPages }) {
  const navigate = useNavigate();
  const { Icon, label } = documentPages[page];
  return (
    <Button variant="outline" size="sm" onClick={() => navigate(`${documentPath}/${page}`)}>
      <Icon />
      {label}
    </Button>
  );
}
