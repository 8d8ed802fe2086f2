import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
import { toast } from 'sonner';
import { saveFailureText, saveFileWithPanel } from '@/data/save-file';
import { renderPdfBytes } from '@/documents/pdf/render-pdf';
import { useOneAtATime } from '@/shell/use-one-at-a-time';

/**
 * "Download PDF": the save panel, then the rendering, then the write. A cancelled panel ends
 * silently; every failure is logged and told as one toast, with its reason. One download at a time.
 */
export function usePdfDownload() {
  // The document is described at the press, so it shows what the preview showed then.
  const { running: saving, run: download } = useOneAtATime(
    async (fileName: string, document: ReactElement<DocumentProps>) => {
      try {
        const path = await saveFileWithPanel({
          defaultPath: fileName,
          filter: { name: 'PDF', extensions: ['pdf'] },
          contents: () => renderPdfBytes(document),
        });
        if (path !== null) toast.success(`PDF saved — ${fileName}`);
      } catch (failure) {
        console.error('PDF generation failed:', failure);
        toast.error('Failed to generate PDF', { description: saveFailureText(failure) });
      }
    },
  );
  return { saving, download };
}
