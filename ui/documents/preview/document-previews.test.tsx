// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import type { InvoiceTemplateProps, QuoteTemplateProps } from '@/documents/pdf/document-template-props';
import { businessProfile, invoicePdfData, quotePdfData, storedLine, workedStoredLines } from '@/test/document-fixtures';
import { stubMissingDomApis } from '@/test/dom-stubs';
import { InvoicePreview } from './invoice-preview';
import { previewScale } from './preview-stage';
import { QuotePreview } from './quote-preview';

beforeAll(stubMissingDomApis);
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const texts = (selector: string) => [...document.querySelectorAll(selector)].map((element) => element.textContent);
const sheet = () => document.querySelector<HTMLElement>('[data-slot=preview-sheet]')!;

function showInvoice(props: Partial<InvoiceTemplateProps> = {}) {
  return render(
    <InvoicePreview invoice={invoicePdfData()} items={workedStoredLines()} business={businessProfile()} {...props} />,
  );
}

function showQuote(props: Partial<QuoteTemplateProps> = {}) {
  return render(
    <QuotePreview quote={quotePdfData()} items={workedStoredLines()} business={businessProfile()} {...props} />,
  );
}

describe('previewScale', () => {
  test.each([
    { stage: [1200, 900], sheet: [794, 1123], scale: Math.min(1152 / 794, 852 / 1123) },
    { stage: [2000, 1400], sheet: [794, 1123], scale: 1 },
    { stage: [500, 2000], sheet: [816, 1056], scale: 452 / 816 },
    { stage: [0, 900], sheet: [794, 1123], scale: 0.5 },
    { stage: [1200, 900], sheet: [0, 0], scale: 0.5 },
    // Narrower than the margins: the sheet shrinks to a sliver rather than turning over.
    { stage: [30, 30], sheet: [794, 1123], scale: 0.05 },
  ])('a $stage stage fits a $sheet sheet at $scale', ({ stage, sheet, scale }) => {
    const size = ([width, height]: number[]) => ({ width, height });
    expect(previewScale(size(stage), size(sheet), 0.5)).toBeCloseTo(scale, 6);
  });
});

describe('InvoicePreview', () => {
  test('shows the PDF content on an A4 sheet: header, customer, lines, figures after the discount, footer', () => {
    showInvoice({
      invoice: invoicePdfData({
        discount_percent: 10,
        po_number: 'PO-7',
        paid_at: '2026-03-20T09:00:00.000Z',
        status: 'paid',
      }),
    });
    expect([sheet().style.width, sheet().style.height]).toEqual(['794px', '1123px']);
    expect(texts('[data-slot=preview-number]')).toEqual(['#INV-0007']);
    expect(sheet().textContent).toContain(
      'Billed ToParts, Tools & Co12 Main Road, Durban, KwaZulu-NatalVAT: 4123456789',
    );
    expect(sheet().textContent).toContain('DatesIssued: 05 Mar 2026Due: 04 Apr 2026Paid: 20 Mar 2026PO: PO-7');
    expect(
      [...document.querySelectorAll('[data-slot=preview-line]')].map((row) =>
        [...row.children].map((cell) => cell.textContent),
      ),
    ).toEqual([
      ['A', '2', 'R 100.00', '15%', '10%', 'R 207.00'],
      ['B', '1', 'R 115.00', '15%', '—', 'R 115.00'],
      ['C', '3', 'R 50.00', '—', '—', 'R 150.00'],
    ]);
    expect(texts('[data-slot=preview-total]')).toEqual([
      'SubtotalR 430.00',
      'Less: Discount (10%)−R 43.00',
      'Taxable AmountR 387.00',
      'VAT (15%)R 37.80',
      'Total DueR 424.80',
    ]);
    expect(texts('[data-slot=preview-status]')).toEqual(['Paid']);
    expect(texts('[data-slot=preview-banking]')).toEqual([
      'Banking DetailsBankFNBAccount No.62000000001Branch Code250655Account TypeCheque',
    ]);
    expect(texts('[data-slot=preview-page-row]')).toEqual(['Brellin ToolsINV-0007Page 1 of 1']);
  });

  test('the accent colours the number and the rule; LETTER makes a Letter sheet; an unknown status names itself', () => {
    const invoice = { ...invoicePdfData(), status: 'archived' } as unknown as InvoiceTemplateProps['invoice'];
    showInvoice({ invoice, pageSize: 'LETTER', accentColor: '#007AFF' });
    expect([sheet().style.width, sheet().style.height]).toEqual(['816px', '1056px']);
    expect(document.querySelector<HTMLElement>('[data-slot=preview-number]')!.style.color).toBe('rgb(0, 122, 255)');
    expect(document.querySelector<HTMLElement>('[data-slot=preview-rule]')!.style.borderBottom).toBe(
      '1.5px solid rgb(0, 122, 255)',
    );
    const chip = document.querySelector<HTMLElement>('[data-slot=preview-status]')!;
    expect([chip.textContent, chip.style.backgroundColor]).toEqual(['archived', 'rgb(243, 244, 246)']);
  });

  test('without banking details or a business name the footer holds only the page row, with an empty name', () => {
    showInvoice({ business: businessProfile({ name: '', bank_name: '', bank_account_number: '' }) });
    expect(texts('[data-slot=preview-banking]')).toEqual([]);
    expect(texts('[data-slot=preview-page-row]')).toEqual(['INV-0007Page 1 of 1']);
    expect(sheet().textContent).toMatch(/^My Business/);
  });

  test('the contact line keeps two blanks on each side of "·", as the PDF prints it', () => {
    showInvoice();
    const contact = document.querySelector<HTMLElement>('[data-slot=preview-contact]')!;
    // Markup folds runs of blanks into one unless told to keep them.
    expect([contact.textContent, contact.style.whiteSpace]).toEqual(['brellin.co.za  ·  021 555 0101', 'pre-wrap']);
  });

  test('figures far too wide for their cells read whole, in plain digits', () => {
    showInvoice({ items: [storedLine({ quantity: 1e22, unit_price: -1234567890123456.78 })] });
    expect([...document.querySelectorAll('[data-slot=preview-line] > td')].map((cell) => cell.textContent)).toEqual([
      'Item',
      '10000000000000000000000',
      '-R 1,234,567,890,123,456.75',
      '15%',
      '—',
      '-R 14,197,530,736,419,752,418,196,699,154,334,351,360.00',
    ]);
  });

  test('names and descriptions show as typed, also where the PDF fonts have no letter for them', () => {
    showInvoice({
      invoice: invoicePdfData({ contact_name: 'Łukasz Dvořák 中文 😀' }),
      items: [storedLine({ item_description: 'Ćwiczenie − ≥ 🚀' })],
    });
    expect(sheet().textContent).toContain('Łukasz Dvořák 中文 😀');
    expect(texts('[data-slot=preview-line] > :first-child')).toEqual(['Ćwiczenie − ≥ 🚀']);
  });

  test('follows the stage: scaled when it resizes, the observer let go when the preview goes', () => {
    const observers: { fit: () => void; disconnect: ReturnType<typeof vi.fn> }[] = [];
    vi.stubGlobal(
      'ResizeObserver',
      class {
        disconnect = vi.fn();
        constructor(fit: () => void) {
          observers.push({ fit, disconnect: this.disconnect });
        }
        observe() {}
      },
    );
    const preview = showInvoice();
    expect(sheet().style.transform).toBe('translate(-50%, -50%) scale(1)');
    const stage = document.querySelector('[data-slot=preview-stage]')!;
    for (const [element, sizes] of [
      [stage, { clientWidth: 1200, clientHeight: 900 }],
      [sheet(), { offsetWidth: 794, offsetHeight: 1123 }],
    ] as const) {
      for (const [name, value] of Object.entries(sizes))
        Object.defineProperty(element, name, { value, configurable: true });
    }
    act(() => observers[0].fit());
    expect(sheet().style.transform).toBe(`translate(-50%, -50%) scale(${852 / 1123})`);
    preview.unmount();
    expect(observers[0].disconnect).toHaveBeenCalled();
  });
});

describe('QuotePreview', () => {
  test('four columns, the discount after the VAT with a hyphen, "Total", and the decision beside the chip', () => {
    showQuote({
      quote: quotePdfData({ discount_percent: 10, status: 'accepted', accepted_at: '2025-06-02', reference: 'Job 12' }),
    });
    expect(texts('th')).toEqual(['Description', 'Qty', 'Rate', 'Amount']);
    expect(texts('[data-slot=preview-line]')).toEqual([
      'A2R 100.00R 207.00',
      'B1R 115.00R 115.00',
      'C3R 50.00R 150.00',
    ]);
    expect(texts('[data-slot=preview-total]')).toEqual([
      'SubtotalR 430.00',
      'VAT (15%)R 37.80',
      'Discount-R 43.00',
      'TotalR 424.80',
    ]);
    expect(texts('[data-slot=preview-status]')).toEqual(['Accepted']);
    expect(texts('[data-slot=preview-decision]')).toEqual(['Accepted 02 Jun 2025']);
    expect(sheet().textContent).toContain('Prepared For');
    expect(sheet().textContent).toContain('Issued: 05 Mar 2026Valid Until: 04 Apr 2026Ref: Job 12');
    expect(texts('[data-slot=preview-banking]')).toEqual([]);
    expect(texts('[data-slot=preview-page-row]')).toEqual(['Brellin ToolsQUO-0003Page 1 of 1']);
  });

  test('forty lines are all laid out; the sheet cuts them off at its edge', () => {
    const items = Array.from({ length: 40 }, (_, index) => storedLine({ item_description: `Hour ${index + 1}` }));
    showQuote({ items, quote: quotePdfData({ status: 'invoiced' }) });
    expect(document.querySelectorAll('[data-slot=preview-line]')).toHaveLength(40);
    expect(sheet().style.overflow).toBe('hidden');
    expect(texts('[data-slot=preview-status]')).toEqual(['Invoiced']);
  });
});
