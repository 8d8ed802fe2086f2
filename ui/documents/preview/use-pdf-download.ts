import type { DocumentProps } from '@react-pdf/renderer';
import { useRef, useState, type ReactElement } from 'react';
import { toast } from 'sonner';
import { saveFileWithPanel } from '@/data/save-file';
import { renderPdfBytes } from '@/documents/pdf/render-pdf';

/**
 * "Download PDF": the save panel, then the rendering, then the write. A cancelled panel ends
 * silently; every failure is logged and told as one toast. One download at a time.
 */
export function usePdfDownload() {
  const [saving, setSaving] = useState(false);
  const busy = useRef(false);

  // The document is described at the press, so it shows what the preview showed then.
  const download = async (fileName: string, document: ReactElement<DocumentProps>) => {
    if (busy.current) return;
    busy.current = true;
    setSaving(true);
    try {
      const path = await saveFileWithPanel({
        defaultPath: fileName,
        filter: { name: 'PDF', extensions: ['pdf'] },
        contents: () => renderPdfBytes(document),
      });
      if (path !== null) toast.success(`PDF saved — ${fileName}`);
    } catch (failure) {
      console.error('PDF generation failed:', failure);
      toast.error('Failed to generate PDF');
    } finally {
      busy.current = false;
      setSaving(false);
    }
  };
  return { saving, download };
}
