// Where the notes and terms meet the end of a page in a saved PDF: on LETTER, invoices of five to
// seven lines with no notes, a line of notes or three, so that each heading comes to stand at the
// foot of page 1 in one of them. A heading never ends a page: it starts the next with its text.

import { join } from 'node:path';

import { beforeAll, describe, expect, test } from 'vitest';

import { pdfInfo, pdfLines } from '../../ui/test/poppler';
import {
  documentStamp,
  downloadPdf,
  seedDocumentLines,
  seedDocumentParties,
  useSession,
  type App,
  type DocumentLine,
} from './harness';

const session = useSession();
const { execute } = session;
let app: App;

const terms =
  'Payment is due within 30 days of the invoice date. Goods remain the property of Brellin Tools until paid in full. ' +
  'A late payment attracts interest at 2% a month. Call-outs after hours are charged at double the normal rate.';
const notesOfLines = { 0: '', 1: 'Thank you for your business.', 3: 'Line one\nLine two\nLine three' };
const headings = ['NOTES', 'TERMS&CONDITIONS'];
// Every invoice page ends with the banking block's two lines and the page row.
const footerLines = 3;

const cases = [5, 6, 7].flatMap((lineCount) =>
  ([0, 1, 3] as const).map((noteLines) => ({ number: `INV-${lineCount}${noteLines}`, lineCount, noteLines })),
);

beforeAll(async () => {
  app = session.app;
  await execute("UPDATE app_settings SET thousand_separator = ' ', decimal_separator = ',', pdf_page_size = 'LETTER'");
  await seedDocumentParties(execute);
  await execute('UPDATE business_profile SET terms_and_conditions = ?', [terms]);
  for (const { number, lineCount, noteLines } of cases) {
    await execute(
      'INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, discount_percent, notes, created_at, updated_at) ' +
        "VALUES (?, ?, 'sent', '2026-03-05', '2026-04-04', 'customer-tools', 5, ?, ?, ?)",
      [number, number, notesOfLines[noteLines], documentStamp, documentStamp],
    );
    const lines = Array.from({ length: lineCount }, (_, index): DocumentLine => [
      `Geyser element ${index + 1}`,
      2,
      1077.4,
      15,
      0,
      0,
    ]);
    await seedDocumentLines(execute, 'invoice_id', number, lines);
  }
});

/** Saves the invoice's PDF from its preview and answers each page's lines above the footer. */
async function savedPages(number: string): Promise<string[][]> {
  await app.driver.get(`quorvex://localhost/invoices/${number}/preview`);
  await app.waitForInterface();
  await app.byText(`Invoice ${number} · LETTER`);
  const target = join(app.home.home, `${number}.pdf`);
  await downloadPdf(app, target);
  await app.byText(`PDF saved — ${number}.pdf`);
  return Array.from({ length: pdfInfo(target).pages }, (_, index) =>
    pdfLines(target, index + 1).slice(0, -footerLines),
  );
}

describe('a heading of the notes or terms', () => {
  test('never ends a page: it stands above the first lines of its text', async () => {
    const ends: { number: string; ends: (string | undefined)[] }[] = [];
    const moved: string[][] = [];
    for (const { number } of cases) {
      const pages = await savedPages(number);
      ends.push({ number, ends: pages.map((lines) => lines.at(-1)) });
      // A heading that starts a later page was moved there with its text.
      moved.push(...pages.slice(1).filter((lines) => headings.includes(lines[0])));
    }
    expect(ends.filter(({ ends }) => ends.some((end) => headings.includes(end ?? '')))).toEqual([]);
    expect(moved.length).toBeGreaterThan(0);
  });
});
