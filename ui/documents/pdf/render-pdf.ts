import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
import { loadPdfRenderer } from 'virtual:pdf-renderer';

/** Lays a document out and writes it as PDF bytes, inside the page; each call renders afresh. */
export async function renderPdfBytes(document: ReactElement<DocumentProps>): Promise<Uint8Array> {
  const { pdf } = await loadPdfRenderer();
  const blob = await pdf(document).toBlob();
  return new Uint8Array(await blob.arrayBuffer());
}
