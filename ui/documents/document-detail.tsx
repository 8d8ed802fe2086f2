import { ArrowLeftIcon, EyeIcon, SquarePenIcon } from 'lucide-react';
import { useMemo, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Badge, type BadgeVariant } from '@/components/badge';
import { Button } from '@/components/button';
import { mergeClassNames } from '@/components/merge-class-names';
import type { LineItem } from '@/data/records';
import { DocumentFigures } from './document-figures';
import { DocumentLinesTable } from './document-lines-table';
import { DocumentNotes } from './document-notes';
import { InfoField, type InfoFieldProps } from './info-field';
import { calculateDocumentTotals, toDisplayLineItems } from './line-items';

/** A detail screen's only line while its document loads, or when there is none. */
export function CentredNote({ text }: { text: string }) {
  return <p className="py-20 text-center text-sm text-muted-foreground">{text}</p>;
}

export interface DocumentDetailProps {
  slot: string;
  /** The top bar's way back to the list: "Invoices", "/invoices". */
  back: { label: string; path: string };
  badge: { variant: BadgeVariant; label: string };
  /** The buttons after the badge. */
  actions: ReactNode;
  /** The field band's grid columns. */
  fieldColumns: string;
  fields: readonly InfoFieldProps[];
  /** A second band row from the second column on, left out when all its values are empty. */
  moreFields: readonly InfoFieldProps[];
  document: { currency: string; discount_percent: number; notes: string; terms_and_conditions: string };
  lineItems: readonly LineItem[];
  /** "Total" unless given. */
  totalLabel?: string;
}

/** An invoice or quote as its detail screen shows it: top bar, fields, lines, notes and figures. */
export function DocumentDetail(props: DocumentDetailProps) {
  const navigate = useNavigate();
  const { document, lineItems } = props;
  const items = useMemo(() => toDisplayLineItems(lineItems), [lineItems]);
  const totals = calculateDocumentTotals(items, document.discount_percent);
  const moreFields = props.moreFields.filter((field) => field.value);
  return (
    <div data-slot={props.slot} className="mx-auto flex h-full min-h-0 w-full max-w-6xl flex-col overflow-hidden rounded-lg border">
      <div className="flex items-center justify-between gap-3 border-b bg-card px-4 py-2">
        <Button variant="ghost" size="sm" className="text-muted-foreground" onClick={() => navigate(props.back.path)}>
          <ArrowLeftIcon />
          {props.back.label}
        </Button>
        <div className="flex items-center gap-2">
          <Badge variant={props.badge.variant} className="h-5 text-[10px]">
            {props.badge.label}
          </Badge>
          {props.actions}
        </div>
      </div>
      <div className={mergeClassNames('grid gap-x-8 gap-y-1 border-b bg-card px-4 py-3', props.fieldColumns)}>
        {props.fields.map((field) => (
          <InfoField key={field.label} {...field} />
        ))}
        {moreFields.length > 0 && (
          <div className="flex gap-8" style={{ gridColumn: '2 / -1' }}>
            {moreFields.map((field) => (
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
          totalLabel={props.totalLabel}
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
