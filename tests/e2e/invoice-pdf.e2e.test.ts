// The invoice preview and "Download PDF" on the real program, as a user works them: from the invoice's
// detail screen to its preview, then through the save panel into a file that poppler reads back.

import { existsSync } from 'node:fs';
import { join } from 'node:path';

import { beforeAll, describe, expect, test } from 'vitest';

import { pdfRuleColor } from '../../ui/documents/pdf/pdf-palette';
import {
  fragmentsInOrder,
  pdfFonts,
  pdfInfo,
  pdfLines,
  pdfPixelsOfColour,
  pdfRulesOfColour,
  pdfWords,
  pdfWordsOfPages,
  type PdfWord,
} from '../../ui/test/poppler';
import {
  documentStamp,
  downloadPdf,
  pageTexts,
  seedDocumentLines,
  seedDocumentParties,
  workedDocumentLines,
  useSession,
  type App,
  type DocumentLine,
} from './harness';

const session = useSession();
const { execute } = session;
let app: App;

async function seedInvoice(
  id: string,
  number: string,
  discount: number,
  lines: readonly DocumentLine[],
): Promise<void> {
  await execute(
    'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, po_number, created_at, updated_at) ' +
      "VALUES (?, ?, 'sent', '2026-03-05', '2026-04-04', 'customer-tools', ?, 'PO-7', ?, ?)",
    [id, number, discount, documentStamp, documentStamp],
  );
  await seedDocumentLines(execute, 'invoice_id', id, lines);
}

beforeAll(async () => {
  app = session.app;
  await seedDocumentParties(execute);
  // With 10 % off, a total due of R 424.80.
  await seedInvoice('inv-worked', 'INV-0100', 10, workedDocumentLines);
  // Enough pages for a row to meet the end of a page at every place it can.
  const long = Array.from({ length: 200 }, (_, index): DocumentLine => [`Part ${index + 1}`, 1, 10, 15, 0, 0]);
  await seedInvoice('inv-long', 'INV-0101', 0, long);
  // Figures far beyond any real invoice, of both signs.
  await seedInvoice('inv-wide', 'INV-0102', 12.5, [
    ['Huge', 1e22, 1234567890123456.78, 15, 0, 0],
    ['Tiny', 1e-7, -1234567890123456.78, 1e21, 0, 1e-7],
  ]);
});

const toasts = () =>
  app.script<string[]>('return [...document.querySelectorAll("[data-sonner-toast]")].map((t) => t.textContent)');

/** Opens the invoice from the list, then its preview with "Preview", as a user would. */
async function openPreview(number: string): Promise<void> {
  await app.driver.get('quorvex://localhost/');
  await app.waitForInterface();
  await app.openFromSidebar('Invoices');
  await app.click(await app.byText(number));
  await app.click(await app.byRole('button', 'Preview'));
  await app.byText(`Invoice ${number} · A4`);
  await app.bySlot('preview-sheet');
}

const download = (answer: string) => downloadPdf(app, answer);

describe('Download PDF', () => {
  test('saves the invoice of three lines with 10 % off as an A4 document in Helvetica', async () => {
    await openPreview('INV-0100');
    const target = join(app.home.home, 'Downloads', 'Invoice for Parts, Tools & Co.pdf');
    await download(target);
    await app.byText('PDF saved — INV-0100.pdf');
    expect(app.lastSaveRequest()).toMatchObject({
      defaultPath: 'INV-0100.pdf',
      filters: [{ name: 'PDF', extensions: ['pdf'] }],
    });

    expect(pdfInfo(target)).toMatchObject({ pages: 1, pageSize: '595.28 x 841.89', title: 'Invoice INV-0100' });
    expect(pdfFonts(target)).toEqual([
      { name: 'Helvetica', embedded: false },
      { name: 'Helvetica-Bold', embedded: false },
    ]);
    const expected = [
      'BrellinTools',
      'brellin.co.za·0215550101',
      '#INV-0100',
      'BILLEDTO',
      'Parts,Tools&Co',
      'Issued:05Mar2026',
      '12MainRoad,Durban,KwaZulu-Natal',
      'Due:04Apr2026',
      'VAT:4123456789',
      'PO:PO-7',
      'Sitevisit2R100.0015%10%R207.00',
      'Supportplan1R115.0015%—R115.00',
      'Cableties3R50.00——R150.00',
      'SubtotalR430.00',
      'Less:Discount(10%)–R43.00',
      'TaxableAmountR387.00',
      'VAT(15%)R37.80',
      'TotalDueR424.80',
      'Sent',
      'BANKINGDETAILS',
      'BankFNBAccountNo.62000000001BranchCode250655AccountTypeCheque',
      'BrellinToolsINV-0100Page1of1',
    ];
    expect(fragmentsInOrder(pdfLines(target), expected)).toEqual(expected);
    // The stored accent colours the number and the rule: a layout that drew nothing would show none.
    expect(pdfPixelsOfColour(target, 1, '#007AFF')).toBeGreaterThan(500);
  });

  test('two hundred lines flow over pages that each start with a whole row and end with the footer', async () => {
    await openPreview('INV-0101');
    const target = join(app.home.home, 'Downloads', 'INV-0101.pdf');
    await download(target);
    await app.byText('PDF saved — INV-0101.pdf');
    const { pages } = pdfInfo(target);
    expect(pages).toBeGreaterThanOrEqual(2);
    for (let page = 1; page <= pages; page += 1) {
      expect(pdfLines(target, page).slice(-3)).toEqual([
        'BANKINGDETAILS',
        'BankFNBAccountNo.62000000001BranchCode250655AccountTypeCheque',
        `BrellinToolsINV-0101Page${page}of${pages}`,
      ]);
    }
    expect(pdfLines(target, pages)).toContain('TotalDueR2,300.00');
    // A whole row keeps its 11 points of padding above its text (below the 52-point margin), and its
    // rule below that text: a split row leaves its rule atop the next page.
    const rules = pdfRulesOfColour(target, pdfRuleColor);
    const brokenTops = pdfWordsOfPages(target).flatMap(([firstWord], index) => {
      const [firstRule] = rules[index];
      const whole = index === 0 || (firstWord.yMin >= 52 + 11 && firstRule > firstWord.yMax);
      return whole ? [] : [{ page: index + 1, text: firstWord.yMin, rule: firstRule }];
    });
    expect(brokenTops).toEqual([]);
  });

  test('figures far too wide stay inside their cells on the preview and in the file, in plain digits', async () => {
    await openPreview('INV-0102');
    expect(await app.text(await app.bySlot('preview-contact'))).toBe('brellin.co.za  ·  021 555 0101');
    // Each cell's text inside the cell, each total's inside its row, all inside the sheet.
    const outside = await app.script<string[]>(`
      const box = (element) => element.getBoundingClientRect();
      const textBox = (element) => { const range = document.createRange(); range.selectNodeContents(element); return range.getBoundingClientRect(); };
      const within = (inner, outer) => inner.left >= outer.left - 1 && inner.right <= outer.right + 1;
      const sheet = box(document.querySelector('[data-slot=preview-sheet]'));
      const cells = [...document.querySelectorAll('[data-slot=preview-line] td')].map((cell) => [cell, box(cell)]);
      const totals = [...document.querySelectorAll('[data-slot=preview-total] > span')].map((span) => [span, box(span.parentElement)]);
      return [...cells, ...totals]
        .filter(([element, frame]) => !within(textBox(element), frame) || !within(textBox(element), sheet))
        .map(([element]) => element.textContent);
    `);
    expect(outside).toEqual([]);
    expect(
      await app.script<string[]>(
        'return [...document.querySelectorAll("[data-slot=preview-line] td:nth-child(2)")].map((cell) => cell.textContent)',
      ),
    ).toEqual(['10000000000000000000000', '0.0000001']);

    const target = join(app.home.home, 'INV-0102.pdf');
    await download(target);
    await app.byText('PDF saved — INV-0102.pdf');
    const width = Number(pdfInfo(target).pageSize.split(' x ')[0]);
    const words = pdfWords(target, 1);
    expect(words.filter((word) => word.xMin < 52 - 0.5 || word.xMax > width - 52 + 0.5)).toEqual([]);
    expect(words.filter((word) => /\de[+-]?\d/.test(word.text))).toEqual([]);
    // No word of the total's amount lies over its label.
    const due = words.findIndex((word, index) => word.text === 'Due' && words[index - 1]?.text === 'Total');
    expect(due).toBeGreaterThan(0);
    const label = [words[due - 1], words[due]];
    const overlaps = (a: PdfWord, b: PdfWord) =>
      a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    expect(words.filter((word) => !label.includes(word) && label.some((part) => overlaps(word, part)))).toEqual([]);
  });

  test('a cancelled panel ends silently; a path the write refuses is told as "Failed to generate PDF" with its reason', async () => {
    await openPreview('INV-0100');
    await download('cancel');
    expect(await toasts()).toEqual([]);
    const refused = join(app.home.home, 'no-such-folder', 'INV-0100.pdf');
    await download(refused);
    await app.byText('Failed to generate PDF');
    expect(await pageTexts(app, '[data-sonner-toast] [data-description]')).toEqual([
      `failed to write bytes to file at path: ${refused} with error: No such file or directory`,
    ]);
    expect(existsSync(refused)).toBe(false);
  });

  test('"Back" returns to the invoice', async () => {
    await openPreview('INV-0100');
    await app.click(await app.byRole('button', 'Back'));
    await app.byText('Invoice #');
    expect(await app.driver.getCurrentUrl()).toBe('quorvex://localhost/invoices/inv-worked');
  });
});
