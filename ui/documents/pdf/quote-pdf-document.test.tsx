import { describe, expect, test, vi } from 'vitest';
import { businessProfile, quotePdfData, storedLine, workedStoredLines } from '@/test/document-fixtures';
import { fragmentsInOrder, pdfFile, pdfInfo, pdfLines, pdfPixelsOfColour } from '@/test/poppler';
import type { QuoteTemplateProps } from './document-template-props';
import { QuotePdfDocument } from './quote-pdf-document';
import { renderPdfBytes } from './render-pdf';

// Each test lays out whole documents; on a loaded machine the first one takes seconds.
vi.setConfig({ testTimeout: 30_000 });

async function savedQuote(props: Partial<QuoteTemplateProps> = {}) {
  const bytes = await renderPdfBytes(
    <QuotePdfDocument quote={quotePdfData()} items={workedStoredLines()} business={businessProfile()} {...props} />,
  );
  return pdfFile(bytes);
}

describe('quote PDF', () => {
  test('on LETTER with 10 % off: the quote labels, the decision beside the pill and no banking details', async () => {
    const file = await savedQuote({
      pageSize: 'LETTER',
      accentColor: '#007AFF',
      quote: quotePdfData({ status: 'accepted', discount_percent: 10, reference: 'Job 12', accepted_at: '2025-06-02' }),
    });
    expect(pdfInfo(file)).toMatchObject({ pages: 1, pageSize: '612 x 792', title: 'Quote QUO-0003' });
    const lines = pdfLines(file);
    const expected = [
      'QUOTE',
      'BrellinTools',
      '#QUO-0003',
      'PREPAREDFOR',
      'DATES',
      'Parts,Tools&Co',
      'Issued:05Mar2026',
      'ValidUntil:04Apr2026',
      'Ref:Job12',
      'DESCRIPTIONQTYRATETAXDISCAMOUNT',
      'A2R100.0015%10%R207.00',
      'SubtotalR430.00',
      'Less:Discount(10%)–R43.00',
      'TaxableAmountR387.00',
      'VAT(15%)R37.80',
      'TotalR424.80',
      'AcceptedAccepted02Jun2025',
      'BrellinToolsQUO-0003Page1of1',
    ];
    expect(fragmentsInOrder(lines, expected)).toEqual(expected);
    expect(lines.join('\n')).not.toMatch(/BANKING|TotalDue|Paid/);
    expect(pdfPixelsOfColour(file, 1, '#007AFF')).toBeGreaterThan(500);
  });

  test.each([
    { status: 'invoiced', pill: 'Invoiced', colour: '#EDE9FE' },
    { status: 'expired', pill: 'Expired', colour: '#FEE2E2' },
    { status: 'declined', pill: 'Declined', colour: '#FEE2E2' },
    { status: 'unheard-of', pill: 'Draft', colour: '#F3F4F6' },
  ])('a quote $status shows the pill "$pill"', async ({ status, pill, colour }) => {
    const quote = { ...quotePdfData(), status } as QuoteTemplateProps['quote'];
    const file = await savedQuote({ quote });
    expect(pdfLines(file)).toContain(pill);
    expect(pdfPixelsOfColour(file, 1, colour)).toBeGreaterThan(50);
  });

  test('a long quote numbers every page in its footer', async () => {
    const items = Array.from({ length: 45 }, (_, index) => storedLine({ item_description: `Hour ${index + 1}` }));
    const file = await savedQuote({ items });
    const { pages } = pdfInfo(file);
    expect(pages).toBeGreaterThanOrEqual(2);
    for (let page = 1; page <= pages; page += 1) {
      expect(pdfLines(file, page).at(-1)).toBe(`BrellinToolsQUO-0003Page${page}of${pages}`);
    }
  });

  // Quotes of a few lines more or less, with no notes, a line of notes or three, bring the headings
  // of the notes and terms to the foot of page 1 in some of them.
  test('a heading of the notes or terms never ends a page: it moves to the next with its text', async () => {
    const terms =
      'Payment is due within 30 days of the quote date. Work starts once the deposit is paid. ' +
      'Call-outs after hours are charged at double the normal rate. Prices hold until the date above.';
    const headings = ['NOTES', 'TERMS&CONDITIONS'];
    const endings: { lineCount: number; notes: string; end: string | undefined }[] = [];
    let moved = 0;
    for (let lineCount = 3; lineCount <= 10; lineCount += 1) {
      for (const notes of ['', 'Thank you for your business.', 'Line one\nLine two\nLine three']) {
        const items = Array.from({ length: lineCount }, (_, index) =>
          storedLine({ item_description: `Item ${index}` }),
        );
        const file = await savedQuote({
          items,
          quote: quotePdfData({ notes }),
          business: businessProfile({ terms_and_conditions: terms }),
        });
        // Each page's lines above its footer, the page row.
        const pages = Array.from({ length: pdfInfo(file).pages }, (_, index) => pdfLines(file, index + 1).slice(0, -1));
        endings.push(...pages.map((lines) => ({ lineCount, notes, end: lines.at(-1) })));
        moved += pages.slice(1).filter((lines) => headings.includes(lines[0])).length;
      }
    }
    expect(endings.filter(({ end }) => headings.includes(end ?? ''))).toEqual([]);
    expect(moved).toBeGreaterThan(0);
  });
});
