import { describe, expect, test, vi } from 'vitest';
import type { LineItem } from '@/data/records';
import { businessProfile, invoicePdfData, quotePdfData, storedLine, workedStoredLines } from '@/test/document-fixtures';
import { pdfFile, pdfInfo, pdfLines, pdfRulesOfColour, pdfWords, pdfWordsOfPages } from '@/test/poppler';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { pdfRuleColor } from './pdf-palette';
import { QuotePdfDocument } from './quote-pdf-document';
import { renderPdfBytes } from './render-pdf';

// How the table's rows meet the end of a page, in both documents, read back word by word.

vi.setConfig({ testTimeout: 60_000 });

const documents = [
  {
    kind: 'invoice on A4',
    bottomPadding: 90,
    render: (items: LineItem[]) => (
      <InvoicePdfDocument invoice={invoicePdfData()} items={items} business={businessProfile()} pageSize="A4" />
    ),
    footer: (page: number, pages: number) =>
      `BANKINGDETAILSBankFNBAccountNo.62000000001BranchCode250655AccountTypeChequeBrellinToolsINV-0007Page${page}of${pages}`,
  },
  {
    kind: 'quote on LETTER',
    bottomPadding: 60,
    render: (items: LineItem[]) => (
      <QuotePdfDocument quote={quotePdfData()} items={items} business={businessProfile()} pageSize="LETTER" />
    ),
    footer: (page: number, pages: number) => `BrellinToolsQUO-0003Page${page}of${pages}`,
  },
];

async function saved(document: (typeof documents)[number], items: LineItem[]) {
  const file = pdfFile(await renderPdfBytes(document.render(items)));
  const { pages, pageSize } = pdfInfo(file);
  const [width, height] = pageSize.split(' x ').map(Number);
  return { file, pages, width, contentBottom: height - document.bottomPadding };
}

/** Each page's text lines, without blanks. */
const linesByPage = (file: string, pages: number) =>
  Array.from({ length: pages }, (_, index) => pdfLines(file, index + 1));

// Long words that a hyphenating layout would split at a line's end.
function longDescription(): string {
  const sentences: string[] = [];
  for (let serial = 1; sentences.join(' ').length < 3000; serial += 1) {
    sentences.push(`Item ${serial}: characteristically internationalised architraves, cornices and skirtings.`);
  }
  return sentences.join(' ');
}

describe.each(documents)('rows of the $kind', (document) => {
  test('a description longer than a page prints every word, whole and in order, above the footer', async () => {
    const description = longDescription();
    const [first, , last] = workedStoredLines();
    const { file, pages, width, contentBottom } = await saved(document, [
      first,
      storedLine({ item_description: description }),
      last,
    ]);
    expect(pages).toBeGreaterThanOrEqual(2);
    // The description column: 2.5 of the 7.8 shares of the width between the 52-point margins.
    const columnRight = 52 + ((width - 104) * 2.5) / 7.8;
    const column: string[] = [];
    for (let page = 1; page <= pages; page += 1) {
      const words = pdfWords(file, page);
      const band = words.filter((word) => word.yMax > contentBottom);
      expect(band.map((word) => word.text).join('')).toBe(document.footer(page, pages));
      column.push(
        ...words.filter((word) => word.yMax <= contentBottom && word.xMax <= columnRight).map((word) => word.text),
      );
    }
    expect(column.join(' ')).toContain(description);
    // The figures stand beside the description's first line, and the rows around it are whole.
    const lines = linesByPage(file, pages).flat();
    expect(lines.find((line) => line.startsWith('Item1:'))).toMatch(/R115\.00$/);
    expect(lines).toEqual(expect.arrayContaining(['A2R100.0015%10%R207.00', 'C3R50.00——R150.00']));
  });

  test('rows that fit on a page are never split: each moves whole to the next page', async () => {
    const filler = 'supply and fit a length of skirting board, '.repeat(3);
    const items = Array.from({ length: 30 }, (_, index) =>
      storedLine({ item_description: `Row ${index + 1}: ${filler}end ${index + 1}.` }),
    );
    const { file, pages } = await saved(document, items);
    expect(pages).toBeGreaterThanOrEqual(2);
    const byPage = linesByPage(file, pages);
    const pageOf = (test: (line: string) => boolean) => byPage.findIndex((lines) => lines.some(test));
    for (let row = 1; row <= items.length; row += 1) {
      const start = pageOf((line) => line.startsWith(`Row${row}:`) && line.endsWith('R115.00'));
      expect(start, `row ${row} beside its figures`).toBeGreaterThanOrEqual(0);
      expect(
        pageOf((line) => line.includes(`end${row}.`)),
        `the page of row ${row}'s end`,
      ).toBe(start);
    }
  });

  test('two hundred lines: every later page starts with a whole row, never with the end of the one before', async () => {
    const items = Array.from({ length: 200 }, (_, index) => storedLine({ item_description: `Part ${index + 1}` }));
    const { file, pages } = await saved(document, items);
    expect(pages).toBeGreaterThanOrEqual(8);
    // A whole row keeps its 11 points of padding above its text, and its rule below it.
    const firstTextTop = 52 + 11;
    const rules = pdfRulesOfColour(file, pdfRuleColor);
    const brokenTops = pdfWordsOfPages(file).flatMap(([firstWord], index) => {
      const [firstRule] = rules[index];
      const whole = index === 0 || (firstWord.yMin >= firstTextTop && firstRule > firstWord.yMax);
      return whole ? [] : [{ page: index + 1, text: firstWord.yMin, rule: firstRule }];
    });
    expect(brokenTops).toEqual([]);
  });
});
