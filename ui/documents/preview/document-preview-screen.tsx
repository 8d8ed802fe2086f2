import type { DocumentProps } from '@react-pdf/renderer';
import { ArrowLeftIcon, DownloadIcon, LoaderCircleIcon } from 'lucide-react';
import { useMemo, type ComponentType, type ReactElement } from 'react';
import { useNavigate, useParams } from 'react-router';
import { Button } from '@/components/button';
import { CentredLine } from '@/components/centred-line';
import { useBusinessProfile } from '@/data/business-profile';
import { capitalised } from '@/data/capitalised';
import { useDatabaseFailure } from '@/data/database-failure';
import type { LineItem } from '@/data/records';
import { useDocumentSettings } from '@/documents/pdf/document-settings';
import type { DocumentTemplateProps, SharedTemplateProps } from '@/documents/pdf/document-template-props';
import { DatabaseFailureMessage } from '@/shell/database-failure-message';
import { pdfFileName } from './pdf-file-name';
import { usePdfDownload } from './use-pdf-download';

export interface DocumentPreviewScreenProps<
  Data extends { lineItems: LineItem[] },
  Row,
  PdfData,
  Props extends DocumentTemplateProps,
> {
  /** "invoice": the title ("Invoice INV-0007 · A4") and the way back ("/invoices/:id"). */
  noun: 'invoice' | 'quote';
  /** The cached detail read of the route's id. */
  useDetail(id: string): { data?: Data };
  /** The document row of an answer; absent when no document has the id. */
  document(data: Data): Row | undefined;
  /** The fields the templates print. */
  toPdfData(row: Row): PdfData & { number: string };
  /** The templates' props: the shared ones with the document under its own name. */
  templateProps(shared: SharedTemplateProps, document: PdfData): Props;
  Preview: ComponentType<Props>;
  Pdf: (props: Props) => ReactElement<DocumentProps>;
}

/**
 * The full-window preview of ".../:id/preview": a bar with "Back", the title and "Download PDF", then
 * the sheet, shown once the business profile is there too.
 */
export function DocumentPreviewScreen<
  Data extends { lineItems: LineItem[] },
  Row,
  PdfData,
  Props extends DocumentTemplateProps,
>(screen: DocumentPreviewScreenProps<Data, Row, PdfData, Props>) {
  const { noun, useDetail, document: pick, toPdfData, templateProps: withDocument, Preview, Pdf } = screen;
  const { id = '' } = useParams();
  const { data } = useDetail(id);
  const row = data && pick(data);
  const pdfData = useMemo(() => (row ? toPdfData(row) : undefined), [row, toPdfData]);
  const { data: business } = useBusinessProfile();
  const settings = useDocumentSettings();
  const navigate = useNavigate();
  const { saving, download } = usePdfDownload();
  // Outside the app's layout, so the failure is told here; "Loading…" would never end.
  const databaseFailure = useDatabaseFailure();
  if (databaseFailure) {
    return (
      <div className="p-6">
        <DatabaseFailureMessage failure={databaseFailure} />
      </div>
    );
  }
  // No not-found state: an id without a document, or a failed read, keeps showing "Loading…".
  if (!data || !pdfData) return <CentredLine place="padded" text="Loading…" />;

  const templateProps = business && withDocument({ items: data.lineItems, business, ...settings }, pdfData);
  const startDownload = () =>
    templateProps && void download(pdfFileName(pdfData.number, capitalised(noun)), <Pdf {...templateProps} />);
  return (
    <div data-slot="document-preview" className="flex h-screen flex-col bg-background">
      <div className="flex shrink-0 items-center justify-between border-b px-4 py-3">
        <button
          type="button"
          className="flex items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground"
          onClick={() => navigate(`/${noun}s/${id}`)}
        >
          <ArrowLeftIcon className="size-4" />
          Back
        </button>
        <h1 className="text-sm font-semibold">{`${capitalised(noun)} ${pdfData.number} · ${settings.pageSize}`}</h1>
        <Button size="sm" disabled={saving} onClick={startDownload}>
          {saving ? <LoaderCircleIcon className="size-3.5 animate-spin" /> : <DownloadIcon className="size-3.5" />}
          Download PDF
        </Button>
      </div>
      {templateProps && <Preview {...templateProps} />}
    </div>
  );
}
