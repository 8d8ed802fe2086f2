import * as primitives from '@react-pdf/primitives';
import type { Document as PdfDocument, Page as PdfPage, Text as PdfText, View as PdfView } from '@react-pdf/renderer';
import { Children, type ComponentProps, type ReactNode } from 'react';
import { figureParts } from './figure-breaks';
import { pdfPrintable } from './pdf-printable';

// The library's elements are plain names that its renderer reads, so the templates can be described
// without the renderer itself, which is loaded on the first rendering.
export const Document = primitives.Document as unknown as typeof PdfDocument;
export const Page = primitives.Page as unknown as typeof PdfPage;
export const View = primitives.View as unknown as typeof PdfView;
const PrimitiveText = primitives.Text as unknown as typeof PdfText;

interface TextProps {
  style?: ComponentProps<typeof PdfView>['style'];
  children?: ReactNode;
  /** A text worked out for each page, once the number of pages is known. */
  render?: (page: { pageNumber: number; totalPages: number }) => string;
  /** A figure: too long for its box, it goes on to further lines between its groups of digits. */
  figure?: boolean;
  /** Points of what follows that must stand on the same page, or this text moves to the next. */
  minPresenceAhead?: number;
}

// Handed to the layout as a word's hyphenation: the parts break without a hyphen.
const figureBreaks = (word: string) => figureParts(word).map((string) => ({ string, hyphen: null }));

/** A text of the documents: whatever it draws is first made printable in the built-in fonts. */
export function Text({ children, render, figure, ...props }: TextProps) {
  return (
    <PrimitiveText
      {...props}
      render={render && ((page) => pdfPrintable(render(page)))}
      hyphenationCallback={figure ? figureBreaks : undefined}
    >
      {Children.map(children, (child) => (typeof child === 'string' ? pdfPrintable(child) : child))}
    </PrimitiveText>
  );
}
