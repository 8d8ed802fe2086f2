// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeArgs, type InvokeOptions } from '@/data/bridge';
import { executeSql } from '@/data/database';
import type { LineItem } from '@/data/records';
import { InvoicePdfDocument } from '@/documents/pdf/invoice-pdf-document';
import { QuotePdfDocument } from '@/documents/pdf/quote-pdf-document';
import { invoiceKind, quoteKind } from '@/test/document-kinds';
import { stubMissingDomApis } from '@/test/dom-stubs';
import { insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { renderRoute } from '@/test/render-route';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();

// The library's PDF writer misbehaves under jsdom's typed arrays, so the rendering is stood in for
// here: what matters is which document is rendered when. The documents' own tests render for real.
const rendered = vi.hoisted(() => ({ renderPdfBytes: vi.fn() }));
vi.mock('@/documents/pdf/render-pdf', () => rendered);
const pdfBytes = new TextEncoder().encode('%PDF-1.3 invoice');

// The save panel and the file write are answered per test; SQL goes to the real command set.
let shell: (command: string) => Promise<unknown>;
// While set, reads of the app settings wait for it to resolve.
let settingsHeld: Promise<void> | null = null;
const shellCalls: { command: string; args?: InvokeArgs; options?: InvokeOptions }[] = [];

const ids = { worked: '', slashed: '', quote: '', unnumberedInvoice: '', unnumberedQuote: '' };
beforeAll(async () => {
  stubMissingDomApis();
  setInvokeTransport((command, args, options) => {
    const query = (args as { query?: string } | undefined)?.query ?? '';
    if (settingsHeld && query.includes('FROM app_settings')) {
      return settingsHeld.then(() => database.bridge.invoke(command, args));
    }
    if (command.startsWith('plugin:sql|')) return database.bridge.invoke(command, args);
    shellCalls.push({ command, args, options });
    return shell(command);
  });
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await executeSql(
    "UPDATE business_profile SET name = 'Brellin Tools', bank_name = 'FNB', bank_account_number = '62000000001'",
  );
  ids.worked = await invoiceKind.store({ number: 'INV-0001', discount_percent: 10 }, workedLines);
  ids.slashed = await invoiceKind.store({ number: 'INV/2026/02' }, workedLines);
  ids.quote = await quoteKind.store({ number: 'QUO-0001', reference: 'Job 12', discount_percent: 10 }, workedLines);
  ids.unnumberedInvoice = await invoiceKind.store({ number: '' }, workedLines);
  ids.unnumberedQuote = await quoteKind.store({ number: '' }, workedLines);
});

afterEach(() => {
  cleanup();
  rendered.renderPdfBytes.mockReset();
  shellCalls.length = 0;
  vi.restoreAllMocks();
});

const setting = (column: 'pdf_page_size' | 'accent_color_hex', value: string) =>
  executeSql(`UPDATE app_settings SET ${column} = ?`, [value]);

/** Opens the page and waits for the sheet: until the business profile is there, "Download PDF" does nothing. */
async function openPreview(id: string, documents = 'invoices') {
  const rendered = renderRoute(`/${documents}/${id}/preview`);
  await waitFor(() => expect(document.querySelector('[data-slot=preview-sheet]')).not.toBeNull());
  return rendered;
}

const downloadButton = () => screen.getByRole('button', { name: 'Download PDF' }) as HTMLButtonElement;
const sentCommands = () => shellCalls.map((call) => call.command);

test.each([
  { path: '/invoices/no-such-invoice/preview', read: 'invoice-detail' },
  { path: '/quotes/no-such-quote/preview', read: 'quote-detail' },
])('$path keeps showing "Loading…", with no way back or out', async ({ path, read }) => {
  const { queryClient } = renderRoute(path);
  const id = path.split('/')[2];
  await waitFor(() => expect(queryClient.getQueryState([read, id])?.status).toBe('success'));
  expect(screen.getByText('Loading…')).toBeTruthy();
  expect(screen.queryByRole('button')).toBeNull();
});

test.each([
  // A "/" would point the panel into a folder.
  { number: 'INV/2026/02', id: () => ids.slashed, documents: 'invoices', fileName: 'INV-2026-02.pdf' },
  // ".pdf" would be a hidden file.
  { number: '', id: () => ids.unnumberedInvoice, documents: 'invoices', fileName: 'Invoice.pdf' },
  { number: '', id: () => ids.unnumberedQuote, documents: 'quotes', fileName: 'Quote.pdf' },
])('$documents: the number $number proposes $fileName', async ({ id, documents, fileName }) => {
  const spies = spyOnOutcome();
  rendered.renderPdfBytes.mockResolvedValue(pdfBytes);
  shell = (command) => Promise.resolve(command === 'plugin:dialog|save' ? '/tmp/document.pdf' : null);
  await openPreview(id(), documents);
  fireEvent.click(await screen.findByRole('button', { name: 'Download PDF' }));
  await waitFor(() => expect(spies.success).toHaveBeenCalledWith(`PDF saved — ${fileName}`));
  expect(shellCalls[0].args).toMatchObject({ options: { defaultPath: fileName } });
});

describe('invoice preview page', () => {
  test('the bar names the invoice and the paper; the sheet follows the settings; "Back" opens the invoice', async () => {
    await setting('pdf_page_size', 'LETTER');
    await setting('accent_color_hex', '');
    const { router } = await openPreview(ids.worked);
    await screen.findByText('Invoice INV-0001 · LETTER');
    const sheet = document.querySelector<HTMLElement>('[data-slot=preview-sheet]')!;
    expect([sheet.style.width, sheet.style.height]).toEqual(['816px', '1056px']);
    expect(document.querySelector<HTMLElement>('[data-slot=preview-number]')!.style.color).toBe('rgb(212, 160, 23)');
    expect(document.querySelector('[data-slot=sidebar]')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(router.state.location.pathname).toBe(`/invoices/${ids.worked}`);
    await setting('pdf_page_size', 'A4');
    await setting('accent_color_hex', '#007AFF');
  });

  test('"Download PDF" asks for a path, writes the rendered invoice there and names the proposed file', async () => {
    const spies = spyOnOutcome();
    rendered.renderPdfBytes.mockResolvedValue(pdfBytes);
    let choose!: (path: string) => void;
    shell = (command) =>
      command === 'plugin:dialog|save' ? new Promise((resolve) => (choose = resolve)) : Promise.resolve(null);
    await openPreview(ids.worked);
    await screen.findByText('Invoice INV-0001 · A4');
    fireEvent.click(downloadButton());
    await waitFor(() => expect(sentCommands()).toEqual(['plugin:dialog|save']));
    expect(downloadButton().disabled).toBe(true);
    expect(shellCalls[0].args).toEqual({
      options: { defaultPath: 'INV-0001.pdf', filters: [{ name: 'PDF', extensions: ['pdf'] }] },
    });
    expect(rendered.renderPdfBytes).not.toHaveBeenCalled();
    choose('/home/thandi/Documents/for Thandi.pdf');
    await waitFor(() => expect(spies.success).toHaveBeenCalledWith('PDF saved — INV-0001.pdf'));
    expect(downloadButton().disabled).toBe(false);
    expect(shellCalls[1]).toEqual({
      command: 'plugin:fs|write_file',
      args: pdfBytes,
      options: { headers: { path: '%2Fhome%2Fthandi%2FDocuments%2Ffor%20Thandi.pdf' } },
    });
    // The document that was rendered is the invoice the replica shows, with the page's settings.
    const [document] = rendered.renderPdfBytes.mock.calls[0];
    expect(document.type).toBe(InvoicePdfDocument);
    expect(document.props).toMatchObject({
      pageSize: 'A4',
      accentColor: '#007AFF',
      business: { name: 'Brellin Tools' },
    });
    expect(document.props.invoice).toMatchObject({
      number: 'INV-0001',
      discount_percent: 10,
      contact_name: 'Thandi Mokoena',
    });
    expect(document.props.items.map((item: LineItem) => item.item_description)).toEqual(['A', 'B', 'C']);
  });

  test('a download pressed before the settings arrive prints A4 in gold; the page then follows the settings', async () => {
    await setting('pdf_page_size', 'LETTER');
    let release!: () => void;
    settingsHeld = new Promise((resolve) => (release = resolve));
    rendered.renderPdfBytes.mockResolvedValue(pdfBytes);
    let choose!: (path: string) => void;
    shell = (command) =>
      command === 'plugin:dialog|save' ? new Promise((resolve) => (choose = resolve)) : Promise.resolve(null);
    await openPreview(ids.worked);
    expect(screen.getByRole('heading').textContent).toBe('Invoice INV-0001 · A4');
    fireEvent.click(downloadButton());
    settingsHeld = null;
    release();
    await screen.findByText('Invoice INV-0001 · LETTER');
    choose('/home/thandi/invoice.pdf');
    await waitFor(() => expect(rendered.renderPdfBytes).toHaveBeenCalled());
    expect(rendered.renderPdfBytes.mock.calls[0][0].props).toMatchObject({ pageSize: 'A4', accentColor: '#D4A017' });
    await setting('pdf_page_size', 'A4');
  });

  test('a cancelled panel ends silently and renders nothing', async () => {
    const spies = spyOnOutcome();
    shell = () => Promise.resolve(null);
    await openPreview(ids.worked);
    fireEvent.click(await screen.findByRole('button', { name: 'Download PDF' }));
    await waitFor(() => expect(downloadButton().disabled).toBe(false));
    expect(sentCommands()).toEqual(['plugin:dialog|save']);
    expect(rendered.renderPdfBytes).not.toHaveBeenCalled();
    expect(spies.success).not.toHaveBeenCalled();
    expect(spies.error).not.toHaveBeenCalled();
  });

  const layoutFailure = new Error('layout failed');
  const panelAnswers = (command: string) =>
    Promise.resolve(command === 'plugin:dialog|save' ? '/home/thandi/invoice.pdf' : null);
  test.each([
    {
      what: 'the panel',
      failure: 'no display',
      reason: 'no display',
      answer: () => Promise.reject('no display'),
      rendering: () => Promise.resolve(pdfBytes),
    },
    {
      what: 'the rendering',
      failure: layoutFailure,
      reason: 'layout failed',
      answer: panelAnswers,
      rendering: () => Promise.reject(layoutFailure),
    },
    {
      what: 'the write',
      failure: 'forbidden path: /etc/invoice.pdf',
      reason: 'forbidden path: /etc/invoice.pdf',
      answer: (command: string) =>
        command === 'plugin:dialog|save'
          ? Promise.resolve('/etc/invoice.pdf')
          : Promise.reject('forbidden path: /etc/invoice.pdf'),
      rendering: () => Promise.resolve(pdfBytes),
    },
  ])(
    'a failure of $what is logged and told as "Failed to generate PDF" with its reason; the page stays usable',
    async ({ failure, reason, answer, rendering }) => {
      const spies = spyOnOutcome();
      rendered.renderPdfBytes.mockImplementation(rendering);
      shell = answer;
      await openPreview(ids.worked);
      fireEvent.click(await screen.findByRole('button', { name: 'Download PDF' }));
      await waitFor(() => expect(spies.error).toHaveBeenCalledWith('Failed to generate PDF', { description: reason }));
      expect(spies.console).toHaveBeenCalledWith('PDF generation failed:', failure);
      expect(spies.success).not.toHaveBeenCalled();
      await waitFor(() => expect(downloadButton().disabled).toBe(false));
    },
  );
});

describe('quote preview page', () => {
  test('on LETTER: the bar names the quote, "Download PDF" saves the quote document, "Back" opens the quote', async () => {
    const spies = spyOnOutcome();
    await setting('pdf_page_size', 'LETTER');
    rendered.renderPdfBytes.mockResolvedValue(pdfBytes);
    shell = (command) => Promise.resolve(command === 'plugin:dialog|save' ? '/home/thandi/Documents/quote.pdf' : null);
    const { router } = await openPreview(ids.quote, 'quotes');
    await screen.findByText('Quote QUO-0001 · LETTER');
    const sheet = document.querySelector<HTMLElement>('[data-slot=preview-sheet]')!;
    expect([sheet.style.width, sheet.style.height]).toEqual(['816px', '1056px']);
    expect(sheet.textContent).toContain('Prepared ForThandi Mokoena');
    expect(document.querySelector('[data-slot=sidebar]')).toBeNull();

    fireEvent.click(downloadButton());
    await waitFor(() => expect(spies.success).toHaveBeenCalledWith('PDF saved — QUO-0001.pdf'));
    expect(shellCalls[0].args).toEqual({
      options: { defaultPath: 'QUO-0001.pdf', filters: [{ name: 'PDF', extensions: ['pdf'] }] },
    });
    expect(shellCalls[1]).toMatchObject({ command: 'plugin:fs|write_file', args: pdfBytes });
    const [quoteDocument] = rendered.renderPdfBytes.mock.calls[0];
    expect(quoteDocument.type).toBe(QuotePdfDocument);
    expect(quoteDocument.props).toMatchObject({
      pageSize: 'LETTER',
      accentColor: '#007AFF',
      business: { name: 'Brellin Tools' },
    });
    expect(quoteDocument.props.quote).toMatchObject({
      number: 'QUO-0001',
      reference: 'Job 12',
      discount_percent: 10,
      contact_name: 'Thandi Mokoena',
    });
    expect(quoteDocument.props.items.map((item: LineItem) => item.item_description)).toEqual(['A', 'B', 'C']);

    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(router.state.location.pathname).toBe(`/quotes/${ids.quote}`);
    await setting('pdf_page_size', 'A4');
  });
});
