import type { DocumentProps } from '@react-pdf/renderer';
import { ArrowLeftIcon, DownloadIcon, LoaderCircleIcon } from 'lucide-react';
import type { ComponentType, ReactElement } from 'react';
import { useNavigate } from 'react-router';
import { Button } from '@/components/button';
import { useBusinessProfile } from '@/data/business-profile';
import type { LineItem } from '@/data/records';
import { useDocumentSettings } from './document-settings';
import type { DocumentTemplateProps } from './document-template-props';
import { usePdfDownload } from './use-pdf-download';

const noLines: LineItem[] = [];

/**
 * What the invoice and quote templates share, from the business profile and the app settings;
 * none until the profile is there.
 */
export function useSharedTemplateProps(lineItems: LineItem[] | undefined) {
  const { data: business } = useBusinessProfile();
  const settings = useDocumentSettings();
  return { settings, shared: business ? { items: lineItems ?? noLines, business, ...settings } : undefined };
}

interface DocumentPreviewScreenProps<Props extends DocumentTemplateProps> {
  /** "Invoice" or "Quote", as the title begins. */
  kind: string;
  /** The document's detail screen. */
  backTo: string;
  /** Absent until the document is read; an id without a document stays absent. */
  number: string | undefined;
  pageSize: string;
  /** Absent while the business profile is not there. */
  templateProps: Props | undefined;
  Preview: ComponentType<Props>;
  Pdf: (props: Props) => ReactElement<DocumentProps>;
}

/** The full-window preview: a bar with "Back", the title and "Download PDF", then the sheet. */
export function DocumentPreviewScreen<Props extends DocumentTemplateProps>(screen: DocumentPreviewScreenProps<Props>) {
  const { kind, backTo, number, pageSize, templateProps, Preview, Pdf } = screen;
  const navigate = useNavigate();
  const { saving, download } = usePdfDownload();
  // No not-found state: an id without a document, or a failed read, keeps showing "Loading…".
  if (number === undefined) return <p className="py-20 text-center text-sm text-muted-foreground">Loading…</p>;

  const startDownload = () => templateProps && void download(number, <Pdf {...templateProps} />);
  return (
    <div data-slot="document-preview" className="flex h-screen flex-col bg-background">
      <div className="flex shrink-0 items-center justify-between border-b px-4 py-3">
        <button
          type="button"
          className="flex items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground"
          onClick={() => navigate(backTo)}
        >
          <ArrowLeftIcon className="size-4" />
          Back
        </button>
        <h1 className="text-sm font-semibold">{`${kind} ${number} · ${pageSize}`}</h1>
        <Button size="sm" disabled={saving} onClick={startDownload}>
          {saving ? <LoaderCircleIcon className="size-3.5 animate-spin" /> : <DownloadIcon className="size-3.5" />}
          Download PDF
        </Button>
      </div>
      {templateProps && <Preview {...templateProps} />}
    </div>
  );
}
