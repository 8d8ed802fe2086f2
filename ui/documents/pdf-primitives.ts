import * as primitives from '@react-pdf/primitives';
import type { Document as PdfDocument, Page as PdfPage, Text as PdfText, View as PdfView } from '@react-pdf/renderer';

// The library's elements are plain names that its renderer reads, so the templates can be described
// without the renderer itself, which is loaded on the first rendering.
export const Document = primitives.Document as unknown as typeof PdfDocument;
export const Page = primitives.Page as unknown as typeof PdfPage;
export const View = primitives.View as unknown as typeof PdfView;
export const Text = primitives.Text as unknown as typeof PdfText;
