import { ArrowLeftIcon, DownloadIcon, LoaderCircleIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Button } from '@/components/button';

export function PreviewLoading() {
  return <p className="py-20 text-center text-sm text-muted-foreground">Loading…</p>;
}

interface DocumentPreviewLayoutProps {
  /** The document's detail screen. */
  backTo: string;
  title: string;
  saving: boolean;
  onDownload(): void;
  /** The replica, below the bar. */
  children: ReactNode;
}

/** The full-window preview: a bar with "Back", the title and "Download PDF", then the sheet. */
export function DocumentPreviewLayout({ backTo, title, saving, onDownload, children }: DocumentPreviewLayoutProps) {
  const navigate = useNavigate();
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
        <h1 className="text-sm font-semibold">{title}</h1>
        <Button size="sm" disabled={saving} onClick={onDownload}>
          {saving ? <LoaderCircleIcon className="size-3.5 animate-spin" /> : <DownloadIcon className="size-3.5" />}
          Download PDF
        </Button>
      </div>
      {children}
    </div>
  );
}
