import { describe, expect, test, vi } from 'vitest';
import { businessProfile, invoicePdfData, storedLine } from '@/test/document-fixtures';
import { pdfFile, pdfLines } from '@/test/poppler';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { pdfPrintable } from './pdf-printable';
import { renderPdfBytes } from './render-pdf';

vi.setConfig({ testTimeout: 30_000 });

// Typed, and as the built-in fonts print it. Each fits one line of the description column.
const texts = [
  { typed: 'Łukasz Dvořák', printed: 'Lukasz Dvorák' },
  { typed: 'Ćwiczenie ş ğ İ', printed: 'Cwiczenie s g I' },
  { typed: 'Ħal Għargħur đ ı', printed: 'Hal Gharghur d i' },
  { typed: 'Ωμέγα', printed: '?????' },
  { typed: '中文 😀 🚀', printed: '?? ? ?' },
  // Joiners and variation selectors leave nothing of their own.
  { typed: '❤️ 👨‍👩‍👧', printed: '? ???' },
  { typed: '½ ⅓ ﬁ №', printed: '½ 1/3 fi No' },
  { typed: '−5 ≥ 3', printed: '-5 ? 3' },
  // A letter typed with a separate accent is the Latin-1 letter.
  { typed: 'Cafe\u0301 Zoë', printed: 'Café Zoë' },
  { typed: 'Ørsted & Søn, Straße', printed: 'Ørsted & Søn, Straße' },
  { typed: '€ 5 – 10 … • Œuvre', printed: '€ 5 – 10 … • Œuvre' },
  { typed: '“quoted” ‘single’ —', printed: '“quoted” ‘single’ —' },
];

describe('pdfPrintable', () => {
  test.each(texts)('"$typed" prints as "$printed"', ({ typed, printed }) => {
    expect(pdfPrintable(typed)).toBe(printed);
  });

  test('line breaks and tabs stay', () => {
    expect(pdfPrintable('Łine 1\n\tline 2')).toBe('Line 1\n\tline 2');
  });
});

describe('the saved PDF', () => {
  test('prints each text as its printable form, in the customer name, the lines and the notes', async () => {
    const bytes = await renderPdfBytes(
      <InvoicePdfDocument
        invoice={invoicePdfData({ contact_name: 'Łukasz Dvořák 中文 😀', notes: 'Kraków ≥ 5 ✓' })}
        items={texts.map(({ typed }) => storedLine({ item_description: typed }))}
        business={businessProfile({ name: 'Brøndby Ćwik' })}
      />,
    );
    const lines = pdfLines(pdfFile(bytes));
    const unspaced = (text: string) => text.replace(/\s+/g, '');
    const expected = [
      'BrøndbyCwik',
      'LukaszDvorák???',
      'Kraków?5?',
      ...texts.map(({ printed }) => `${unspaced(printed)}1R100.00`),
    ];
    expect(expected.filter((text) => !lines.some((line) => line.includes(text)))).toEqual([]);
  });
});
