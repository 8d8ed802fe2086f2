import { useAppSettings } from '@/data/app-settings';
import type { PdfPageSize } from '@/data/records';
import { pdfAccentColor } from './pdf-palette';

export interface DocumentSettings {
  pageSize: PdfPageSize;
  accentColor: string;
}

/** Letter only when asked for; anything else, the empty text included, is A4. */
export function documentPageSize(stored: string | null | undefined): PdfPageSize {
  return stored === 'LETTER' ? 'LETTER' : 'A4';
}

const hexColour = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i;

/**
 * The accent as "#RRGGBB". The setting is free text: anything that is not a hex colour (with or
 * without its "#", as the interface reads it) prints in the default gold rather than failing the PDF.
 */
export function documentAccentColor(stored: string | null | undefined): string {
  const digits = hexColour.exec(stored ?? '')?.[1];
  if (!digits) return pdfAccentColor;
  return `#${digits.length === 3 ? [...digits].map((digit) => digit + digit).join('') : digits}`;
}

/** Page size and accent from the app settings; A4 and gold until they have loaded. */
export function useDocumentSettings(): DocumentSettings {
  const { data: settings } = useAppSettings();
  return {
    pageSize: documentPageSize(settings?.pdf_page_size),
    accentColor: documentAccentColor(settings?.accent_color_hex),
  };
}
