import { afterEach, describe, expect, test, vi } from 'vitest';
import { setNumberSeparators } from '@/data/money';
import { businessProfile, invoicePdfData, storedLine } from '@/test/document-fixtures';
import { pdfFile, pdfInfo, pdfLines, pdfWords, type PdfWord } from '@/test/poppler';
import { invoiceContent } from './document-content';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { renderPdfBytes } from './render-pdf';

// Figures far beyond any real invoice, of both signs, read back word by word: each stays whole inside
// its own cell, and the page.

vi.setConfig({ testTimeout: 30_000 });

const props = {
  invoice: invoicePdfData({ discount_percent: 12.5 }),
  items: [
    storedLine({ quantity: 1e22, unit_price: 1234567890123456.78 }),
    storedLine({ quantity: 1e-7, unit_price: -1234567890123456.78, tax_rate: 1e21, discount_percent: 1e-7 }),
  ],
  business: businessProfile(),
};
const content = invoiceContent(props);

const cells = ['description', 'quantity', 'rate', 'tax', 'discount', 'amount'] as const;
const weights = [2.5, 0.7, 1.5, 0.8, 0.8, 1.5];
const margin = 52;

const unspaced = (text: string) => text.replace(/\s+/g, '');
const read = (words: readonly PdfWord[]) => words.map((word) => word.text).join('');
const within = (word: PdfWord, left: number, right: number) => word.xMin >= left - 0.5 && word.xMax <= right + 0.5;
const overlap = (a: PdfWord, b: PdfWord) =>
  Math.min(a.xMax, b.xMax) - Math.max(a.xMin, b.xMin) > 0.5 &&
  Math.min(a.yMax, b.yMax) - Math.max(a.yMin, b.yMin) > 0.5;

async function savedPage() {
  const file = pdfFile(await renderPdfBytes(<InvoicePdfDocument {...props} />));
  const width = Number(pdfInfo(file).pageSize.split(' x ')[0]);
  const words = pdfWords(file, 1);
  const at = (text: string) => words.find((word) => word.text === text)!;
  return { width, words, head: at('DESCRIPTION'), subtotal: at('Subtotal'), pill: at('Sent') };
}

describe('figures too wide for their cells', () => {
  test('quantities, rates and amounts read whole, in plain digits, each inside its own column', async () => {
    const { width, words, head, subtotal } = await savedPage();
    const table = words.filter((word) => word.yMin > head.yMax && word.yMax < subtotal.yMin);
    const share = (width - 2 * margin) / weights.reduce((sum, weight) => sum + weight, 0);
    const columns = cells.map((cell, index) => {
      const left = margin + share * weights.slice(0, index).reduce((sum, weight) => sum + weight, 0);
      return { cell, left, right: left + share * weights[index] };
    });
    expect(table.filter((word) => !columns.some(({ left, right }) => within(word, left, right)))).toEqual([]);
    const shown = columns.map(({ cell, left, right }) => [
      cell,
      read(table.filter((word) => within(word, left, right))),
    ]);
    const expected = cells.map((cell) => [cell, content.lines.map((line) => unspaced(line[cell])).join('')]);
    expect(shown).toEqual(expected);
    expect(content.lines.map((line) => line.quantity)).toEqual(['10000000000000000000000', '0.0000001']);
  });

  test('the totals stay inside their box and the page, no amount over its label', async () => {
    const { width, words, subtotal, pill } = await savedPage();
    expect(words.filter((word) => !within(word, margin, width - margin))).toEqual([]);
    const totals = words.filter((word) => word.yMin >= subtotal.yMin && word.yMax < pill.yMin);
    expect(totals.filter((word) => !within(word, width - margin - 230, width - margin))).toEqual([]);
    expect(
      words.flatMap((word, index) =>
        words
          .slice(index + 1)
          .filter((other) => overlap(word, other))
          .map((other) => [word, other]),
      ),
    ).toEqual([]);
    const { totals: figures, money } = content;
    const rows = [
      `Subtotal${money(figures.subtotal)}`,
      `${content.discountLabel}–${money(figures.docDiscount)}`,
      `Taxable Amount${money(figures.taxableAmount)}`,
      `${content.vatLabel}${money(figures.taxTotal)}`,
      `Total Due${money(figures.total)}`,
    ];
    expect(read(totals)).toBe(unspaced(rows.join('')));
  });
});

describe('amounts of up to a thousand million, grouped with blanks', () => {
  afterEach(() => setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' }));

  // Each blank is a place where a text may break; an amount keeps to one line beside its label.
  test.each(['A4', 'LETTER'] as const)('print each on one line on %s', async (pageSize) => {
    setNumberSeparators({ thousandSeparator: ' ', decimalSeparator: ',' });
    const big = {
      invoice: invoicePdfData({ discount_percent: 12.5 }),
      items: [storedLine({ item_description: 'Plant', quantity: 1, unit_price: 999999999.99, tax_rate: 15 })],
      business: businessProfile(),
      pageSize,
    };
    const file = pdfFile(await renderPdfBytes(<InvoicePdfDocument {...big} />));
    const {
      lines: [line],
      totals,
      money,
      discountLabel,
      vatLabel,
    } = invoiceContent(big);
    const expected = [
      `${line.description}${line.quantity}${line.rate}${line.tax}${line.discount}${line.amount}`,
      `Subtotal${money(totals.subtotal)}`,
      `${discountLabel}–${money(totals.docDiscount)}`,
      `Taxable Amount${money(totals.taxableAmount)}`,
      `${vatLabel}${money(totals.taxTotal)}`,
      `Total Due${money(totals.total)}`,
    ].map(unspaced);
    const printed = pdfLines(file);
    expect(expected.filter((text) => !printed.includes(text))).toEqual([]);
    expect(money(totals.total)).toBe('R 1 006 249 999,99');
  });
});
