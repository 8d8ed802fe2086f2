// The quote preview and "Download PDF" on the real program with Letter paper chosen in the settings:
// from the quote list to the quote, its "Preview", then through the save panel into a file that
// poppler reads back.

import { join } from 'node:path';

import { beforeAll, describe, expect, test } from 'vitest';

import { fragmentsInOrder, pdfFonts, pdfInfo, pdfLines, pdfPixelsOfColour } from '../../ui/test/poppler';
import {
  documentStamp,
  downloadPdf,
  seedDocumentLines,
  seedDocumentParties,
  useSession,
  workedDocumentLines,
  type App,
} from './harness';

const session = useSession();
const { execute } = session;
let app: App;

const accent = '#0F766E';

beforeAll(async () => {
  app = session.app;
  // The business has banking details, yet a quote never prints them.
  await seedDocumentParties(execute);
  await execute('UPDATE app_settings SET pdf_page_size = ?, accent_color_hex = ?', ['LETTER', accent]);
  await execute(
    'INSERT INTO quotes (id, number, status, issue_date, expiry_date, contact_id, discount_percent, reference, created_at, updated_at) ' +
      "VALUES ('quote-worked', 'QUO-0100', 'sent', '2026-03-05', '2026-04-04', 'customer-tools', 10, 'Job 12', ?, ?)",
    [documentStamp, documentStamp],
  );
  // With 10 % off, a total of R 424.80.
  await seedDocumentLines(execute, 'quote_id', 'quote-worked', workedDocumentLines);
  await app.driver.get('quorvex://localhost/');
  await app.waitForInterface();
});

describe('a quote on Letter paper', () => {
  test('"Preview" on the quote opens its preview page, titled with the paper', async () => {
    await app.openFromSidebar('Quotes');
    await app.click(await app.byText('QUO-0100'));
    await app.click(await app.byRole('button', 'Preview'));
    await app.byText('Quote QUO-0100 · LETTER');
    expect(await app.driver.getCurrentUrl()).toBe('quorvex://localhost/quotes/quote-worked/preview');
    expect(await (await app.bySlot('preview-sheet')).getAttribute('data-page-size')).toBe('LETTER');
  });

  test('"Download PDF" saves it as a Letter document in Helvetica, without banking details', async () => {
    const target = join(app.home.home, 'Desktop', 'Quote for Parts, Tools & Co.pdf');
    await downloadPdf(app, target);
    await app.byText('PDF saved — QUO-0100.pdf');
    expect(app.lastSaveRequest()).toMatchObject({
      defaultPath: 'QUO-0100.pdf',
      filters: [{ name: 'PDF', extensions: ['pdf'] }],
    });

    expect(pdfInfo(target)).toMatchObject({ pages: 1, pageSize: '612 x 792', title: 'Quote QUO-0100' });
    expect(pdfFonts(target)).toEqual([
      { name: 'Helvetica', embedded: false },
      { name: 'Helvetica-Bold', embedded: false },
    ]);
    const lines = pdfLines(target);
    const expected = [
      'QUOTE',
      'BrellinTools',
      'brellin.co.za·0215550101',
      '#QUO-0100',
      'PREPAREDFOR',
      'Parts,Tools&Co',
      'Issued:05Mar2026',
      '12MainRoad,Durban,KwaZulu-Natal',
      'ValidUntil:04Apr2026',
      'VAT:4123456789',
      'Ref:Job12',
      'Sitevisit2R100.0015%10%R207.00',
      'Supportplan1R115.0015%—R115.00',
      'Cableties3R50.00——R150.00',
      'SubtotalR430.00',
      'Less:Discount(10%)–R43.00',
      'TaxableAmountR387.00',
      'VAT(15%)R37.80',
      'TotalR424.80',
      'Sent',
      'BrellinToolsQUO-0100Page1of1',
    ];
    expect(fragmentsInOrder(lines, expected)).toEqual(expected);
    expect(lines.join('\n')).not.toMatch(/BANKING|FNB|62000000001|TotalDue/);
    // The stored accent colours the number and the rule: a layout that drew nothing would show none.
    expect(pdfPixelsOfColour(target, 1, accent)).toBeGreaterThan(500);
  });

  test('"Back" returns to the quote', async () => {
    await app.click(await app.byRole('button', 'Back'));
    await app.byText('Quote #');
    expect(await app.driver.getCurrentUrl()).toBe('quorvex://localhost/quotes/quote-worked');
  });
});
