import { afterEach, describe, expect, test, vi } from 'vitest';
import { setNumberSeparators } from '@/data/money';
import type { LineItem } from '@/data/records';
import { businessProfile, invoicePdfData, storedLine, workedStoredLines } from '@/test/document-fixtures';
import { fragmentsInOrder, pdfFile, pdfFonts, pdfInfo, pdfLines, pdfPixelsOfColour } from '@/test/poppler';
import type { InvoiceTemplateProps } from './document-template-props';
import { InvoicePdfDocument } from './invoice-pdf-document';
import { renderPdfBytes } from './render-pdf';

// Each document is rendered to bytes as "Download PDF" does and read back with poppler.

// Each test lays out whole documents; on a loaded machine the first one takes seconds.
vi.setConfig({ testTimeout: 30_000 });

async function savedInvoice(props: Partial<InvoiceTemplateProps> = {}) {
  const bytes = await renderPdfBytes(
    <InvoicePdfDocument
      invoice={invoicePdfData()}
      items={workedStoredLines()}
      business={businessProfile()}
      {...props}
    />,
  );
  return pdfFile(bytes);
}

afterEach(() => setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' }));

describe('invoice PDF', () => {
  test('the worked invoice with 10 % off, notes and terms: every block in order on one A4 page', async () => {
    const file = await savedInvoice({
      invoice: invoicePdfData({ discount_percent: 10, po_number: 'PO-7', notes: 'Thanks\nfor your business' }),
      business: businessProfile({ terms_and_conditions: 'Payment within 30 days.' }),
    });
    expect(pdfInfo(file)).toMatchObject({ pages: 1, pageSize: '595.28 x 841.89', title: 'Invoice INV-0007' });
    expect(pdfFonts(file)).toEqual([
      { name: 'Helvetica', embedded: false },
      { name: 'Helvetica-Bold', embedded: false },
    ]);
    const expected = [
      'INVOICE',
      'BrellinTools',
      'brellin.co.za·0215550101',
      '#INV-0007',
      'BILLEDTO',
      'DATES',
      'Parts,Tools&Co',
      'Issued:05Mar2026',
      '12MainRoad,Durban,KwaZulu-Natal',
      'Due:04Apr2026',
      'VAT:4123456789',
      'PO:PO-7',
      'DESCRIPTIONQTYRATETAXDISCAMOUNT',
      'A2R100.0015%10%R207.00',
      'B1R115.0015%—R115.00',
      'C3R50.00——R150.00',
      'SubtotalR430.00',
      'Less:Discount(10%)–R43.00',
      'TaxableAmountR387.00',
      'VAT(15%)R37.80',
      'TotalDueR424.80',
      'Sent',
      'NOTES',
      'Thanks',
      'foryourbusiness',
      'TERMS&CONDITIONS',
      'Paymentwithin30days.',
      'BANKINGDETAILS',
      'BankFNBAccountNo.62000000001BranchCode250655AccountTypeCheque',
      'BrellinToolsINV-0007Page1of1',
    ];
    expect(fragmentsInOrder(pdfLines(file), expected)).toEqual(expected);
  });

  test('without lines: the column heads alone and zero figures; a discount of nothing adds no rows', async () => {
    const file = await savedInvoice({ items: [], invoice: invoicePdfData({ discount_percent: 10 }) });
    const lines = pdfLines(file);
    const expected = ['DESCRIPTIONQTYRATETAXDISCAMOUNT', 'SubtotalR0.00', 'VATR0.00', 'TotalDueR0.00'];
    expect(fragmentsInOrder(lines, expected)).toEqual(expected);
    expect(lines.join('\n')).not.toMatch(/Discount|Taxable/);
  });

  test('the paid date, an overdue pill, an unknown status as a draft, and the chosen separators', async () => {
    setNumberSeparators({ thousandSeparator: '.', decimalSeparator: ',' });
    const items = [storedLine({ unit_price: 1234.5, tax_rate: 0 })];
    const paid = pdfLines(
      await savedInvoice({
        items,
        invoice: invoicePdfData({ status: 'overdue', paid_at: '2026-03-20T09:00:00.000Z' }),
      }),
    );
    expect(paid).toEqual(expect.arrayContaining(['Overdue', 'TotalDueR1.234,50']));
    expect(paid.some((line) => line.endsWith('Paid:20Mar2026'))).toBe(true);
    const unknown = { ...invoicePdfData(), status: 'archived' } as unknown as InvoiceTemplateProps['invoice'];
    expect(pdfLines(await savedInvoice({ invoice: unknown }))).toContain('Draft');
  });

  test('sixty lines flow onto further pages, each with the banking details and its own page number', async () => {
    const items: LineItem[] = Array.from({ length: 60 }, (_, index) =>
      storedLine({ item_description: `Part ${index + 1}` }),
    );
    const file = await savedInvoice({ items });
    const { pages } = pdfInfo(file);
    expect(pages).toBeGreaterThanOrEqual(2);
    const descriptions: string[] = [];
    for (let page = 1; page <= pages; page += 1) {
      const lines = pdfLines(file, page);
      expect(lines.slice(-3)).toEqual([
        'BANKINGDETAILS',
        'BankFNBAccountNo.62000000001BranchCode250655AccountTypeCheque',
        `BrellinToolsINV-0007Page${page}of${pages}`,
      ]);
      descriptions.push(...lines.flatMap((line) => /^(Part\d+)1R100/.exec(line)?.[1] ?? []));
    }
    // Every line once, in order, none hidden behind the footer.
    expect(descriptions).toEqual(items.map((item) => item.item_description.replace(' ', '')));
    expect(pdfLines(file, pages).some((line) => line.startsWith('TotalDue'))).toBe(true);
  });

  test.each([
    { accentColor: undefined, drawn: '#D4A017', absent: '#007AFF' },
    { accentColor: '#007AFF', drawn: '#007AFF', absent: '#D4A017' },
    { accentColor: 'not a colour', drawn: '#D4A017', absent: '#007AFF' },
  ])(
    'the number and the rule are drawn in $drawn for the accent "$accentColor"',
    async ({ accentColor, drawn, absent }) => {
      const file = await savedInvoice({ accentColor });
      expect(pdfPixelsOfColour(file, 1, drawn)).toBeGreaterThan(500);
      expect(pdfPixelsOfColour(file, 1, absent)).toBe(0);
    },
  );
});
