// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { selectFirstRow, selectRows } from '@/data/database';
import type { QuoteStatus } from '@/data/records';
import { chooseTab } from '@/test/choose';
import { holdStatements } from '@/test/injected-failure';
import { insertCustomer, lineValues, workedLines } from '@/test/invoice-fixtures';
import { spyOnOutcome } from '@/test/outcome-spies';
import { quoteHeader } from '@/test/quote-fixtures';
import { renderRoute, renderRouteShowing } from '@/test/render-route';
import { useRealDatabase } from '@/test/sql-bridge';
import { documentLineRows, documentLineTexts, listRowTexts as rowTexts } from '@/test/table-texts';
import { detailButtons, documentFigures as figures, infoFieldText as fieldText } from '@/test/document-screen';
import { createQuote } from './quote-writes';

const database = useRealDatabase();

// Thirty quotes issued in January, QUO-0001.. (newest first is QUO-0030 down), every fifth one
// invoiced, the first 26 for one customer; then the worked quote, newest of all, with a document discount.
const ids = { worked: '' };
const januaryStatus = (day: number): QuoteStatus => (day % 5 === 0 ? 'invoiced' : day % 2 === 0 ? 'sent' : 'draft');
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await insertCustomer('customer-2', 'Parts, Tools & Co');
  for (let day = 1; day <= 30; day++) {
    const date = `2026-01-${String(day).padStart(2, '0')}`;
    const header = { number: `QUO-${String(day).padStart(4, '0')}`, issue_date: date, status: januaryStatus(day) };
    await createQuote(quoteHeader({ ...header, contact_id: day <= 26 ? 'customer-1' : 'customer-2' }), [], false);
  }
  ids.worked = await createQuote(
    quoteHeader({
      number: 'QUO-0100',
      status: 'accepted',
      contact_id: 'customer-2',
      discount_percent: 10,
      reference: 'Job 12',
      notes: 'Thanks\nfor asking',
      issue_date: '2026-03-15',
    }),
    workedLines,
    false,
  );
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  setInvokeTransport(database.bridge.invoke);
});

const firstCells = () => rowTexts().map((cells) => cells[0]);

const openList = () => renderRouteShowing('/quotes', 'QUO-0100');

describe('quote list', () => {
  test('lists every quote, invoiced ones too, newest first, 25 a page, the total after the document discount', async () => {
    await openList();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual([
      'All',
      'Draft',
      'Sent',
      'Accepted',
      'Declined',
      'Expired',
    ]);
    expect(rowTexts()).toHaveLength(25);
    expect(rowTexts().slice(0, 3)).toEqual([
      ['QUO-0100', 'Parts, Tools & Co', '2026-03-15', '2026-04-14', 'Accepted', 'R 424.80'],
      ['QUO-0030', 'Parts, Tools & Co', '2026-01-30', '2026-04-14', 'Invoiced', 'R 0.00'],
      ['QUO-0029', 'Parts, Tools & Co', '2026-01-29', '2026-04-14', 'Draft', 'R 0.00'],
    ]);
    expect(await screen.findByText('31 results')).toBeTruthy();
    expect(document.querySelector('[data-slot=page-header] h1')?.textContent).toBe('Quotes');
  });

  const january = (days: number[]) => days.map((day) => `QUO-${String(day).padStart(4, '0')}`);
  test.each([
    { tab: 'Draft', numbers: january([29, 27, 23, 21, 19, 17, 13, 11, 9, 7, 3, 1]) },
    { tab: 'Sent', numbers: january([28, 26, 24, 22, 18, 16, 14, 12, 8, 6, 4, 2]) },
    { tab: 'Accepted', numbers: ['QUO-0100'] },
    { tab: 'Declined', numbers: [] },
  ])('the $tab tab lists its status only, never an invoiced quote', async ({ tab, numbers }) => {
    await openList();
    chooseTab(tab);
    await waitFor(() => expect(firstCells()).toEqual(numbers.length ? numbers : ['No quotes found']));
    expect(
      rowTexts()
        .filter((cells) => cells.length > 1)
        .map((cells) => cells[4]),
    ).toEqual(numbers.map(() => tab));
  });

  test('a search from page 2 narrows from page 1; 26 matches make two pages', async () => {
    await openList();
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    await screen.findByText('QUO-0006');
    fireEvent.change(screen.getByPlaceholderText('Search quotes…'), { target: { value: 'mokoena' } });
    await screen.findByText('26 results');
    await waitFor(() => expect(firstCells()[0]).toBe('QUO-0026'));
    expect(rowTexts()).toHaveLength(25);
    expect(screen.getAllByRole('button', { name: /^\d$/ }).map((button) => button.textContent)).toEqual(['1', '2']);
  });

  test.each([
    { what: 'a row', target: () => screen.getByText('QUO-0100'), path: () => `/quotes/${ids.worked}` },
    { what: '"New Quote"', target: () => screen.getByRole('button', { name: 'New Quote' }), path: () => '/quotes/new' },
  ])('$what opens its screen', async ({ target, path }) => {
    const { router } = await openList();
    fireEvent.click(target());
    expect(router.state.location.pathname).toBe(path());
  });
});

let serial = 0;
const seedQuote = (status: QuoteStatus, fields: Parameters<typeof quoteHeader>[0] = {}, lines = workedLines) =>
  createQuote(quoteHeader({ number: `QUO-D${++serial}`, status, ...fields }), lines, false);

const openDetail = (id: string) => renderRouteShowing(`/quotes/${id}`, 'Quote #');

const topBarButtons = () => detailButtons('quote');

describe('quote detail', () => {
  test('the worked quote with 10 % off: its fields, the lines at their gross and the figures after the discount', async () => {
    await openDetail(ids.worked);
    expect(['Quote #', 'Customer', 'Issued', 'Valid Until', 'Reference'].map(fieldText)).toEqual([
      'QUO-0100',
      'Parts, Tools & Co',
      '2026-03-15',
      '2026-04-14',
      'Job 12',
    ]);
    expect(documentLineRows()).toEqual([
      ['A', '2', 'R 100.00', 'R 200.00', '10%', '15%', 'R 207.00'],
      ['B', '1', 'R 115.00', 'R 115.00', '—', '15%', 'R 115.00'],
      ['C', '3', 'R 50.00', 'R 150.00', '—', '—', 'R 150.00'],
    ]);
    // The list shows the same total: both take the document discount off.
    expect(figures()).toEqual([
      'Subtotal (excl. VAT)R 430.00',
      'Discount (10%)−R 43.00',
      'Taxable AmountR 387.00',
      'VATR 37.80',
      'TotalR 424.80',
    ]);
    expect(document.querySelector('[data-slot=document-note][data-label=Notes] p')?.textContent).toBe(
      'Thanks\nfor asking',
    );
    expect(document.querySelector('[data-slot=page-header] h1')?.textContent).toBe('Quotes');
  });

  test('a quote without customer, reference or lines leaves those fields out and shows zero figures', async () => {
    await openDetail(await seedQuote('draft', { contact_id: null, discount_percent: 5 }, []));
    expect(fieldText('Customer')).toBe('—');
    expect(fieldText('Reference')).toBeUndefined();
    expect(document.querySelectorAll('[data-slot=document-line]')).toHaveLength(0);
    expect(figures()).toEqual([
      'Subtotal (excl. VAT)R 0.00',
      'Discount (5%)R 0.00',
      'Taxable AmountR 0.00',
      'VATR 0.00',
      'TotalR 0.00',
    ]);
  });

  test('a quote without number or dates keeps the customer in the wide second column', async () => {
    renderRoute(`/quotes/${await seedQuote('draft', { number: '', issue_date: '', expiry_date: '' }, [])}`);
    await screen.findByText('Customer');
    const band = document.querySelector<HTMLElement>('[data-slot=document-fields]')!;
    const columns = band.style.gridTemplateColumns.split(' ');
    const cells = [...band.children].map((cell) => [cell.getAttribute('data-label'), cell.textContent]);
    expect(cells.map((cell, index) => [...cell, columns[index]])).toEqual([
      ['Quote #', '', 'auto'],
      ['Customer', 'CustomerThandi Mokoena', '1fr'],
      ['Issued', '', 'auto'],
      ['Valid Until', '', 'auto'],
    ]);
  });

  test.each<{ status: QuoteStatus; badge: string; converts: boolean }>([
    { status: 'draft', badge: 'Draft', converts: true },
    { status: 'sent', badge: 'Sent', converts: true },
    { status: 'accepted', badge: 'Accepted', converts: true },
    { status: 'expired', badge: 'Expired', converts: true },
    { status: 'declined', badge: 'Declined', converts: false },
    { status: 'invoiced', badge: 'Invoiced', converts: false },
  ])('a $status quote shows $badge; it offers the conversion: $converts', async ({ status, badge, converts }) => {
    await openDetail(await seedQuote(status, {}, []));
    expect(document.querySelector('[data-slot=quote-detail] [data-slot=badge]')?.textContent).toBe(badge);
    expect(topBarButtons()).toEqual(['Quotes', ...(converts ? ['Convert to Invoice'] : []), 'Preview', 'Edit']);
  });

  test.each(['no-such-quote', "x' OR '1'='1"])('the id %s shows "Quote not found"', async (id) => {
    renderRoute(`/quotes/${encodeURIComponent(id)}`);
    await screen.findByText('Quote not found');
    expect(screen.queryByRole('button', { name: /Convert|Edit/ })).toBeNull();
  });
});

describe('Convert to Invoice', () => {
  const invoiceState = async () => ({
    invoices: await selectRows('SELECT id FROM invoices'),
    counter: await selectFirstRow('SELECT invoice_next_number FROM business_profile'),
  });
  const storedStatus = async (id: string) =>
    (await selectFirstRow<{ status: string }>('SELECT status FROM quotes WHERE id = ?', [id]))!.status;

  async function ask(id: string) {
    const rendered = await openDetail(id);
    fireEvent.click(screen.getByRole('button', { name: 'Convert to Invoice' }));
    const dialog = await screen.findByRole('alertdialog');
    expect(within(dialog).getByRole('heading').textContent).toBe('Convert this quote to an invoice?');
    expect(document.activeElement?.textContent).toBe('Cancel');
    return { ...rendered, dialog };
  }

  test('asks, then creates the invoice, says so and opens it; the quote reads "Invoiced"', async () => {
    const outcome = spyOnOutcome();
    const id = await seedQuote('accepted', { discount_percent: 10 });
    const { router, dialog } = await ask(id);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Convert to Invoice' }));
    await waitFor(() => expect(router.state.location.pathname).toMatch(/^\/invoices\/[0-9a-f-]{36}$/));
    expect(outcome.success).toHaveBeenCalledWith('Invoice created from quote');
    const invoiceId = router.state.location.pathname.split('/')[2];
    expect(await selectFirstRow('SELECT converted_to_invoice_id, status FROM quotes WHERE id = ?', [id])).toEqual({
      converted_to_invoice_id: invoiceId,
      status: 'invoiced',
    });
    // The new invoice's screen shows the quote's figures.
    await screen.findByText('Invoice #');
    expect(figures().at(-1)).toBe('Total DueR 424.80');

    await router.navigate(`/quotes/${id}`);
    await waitFor(() =>
      expect(document.querySelector('[data-slot=quote-detail] [data-slot=badge]')?.textContent).toBe('Invoiced'),
    );
    expect(topBarButtons()).toEqual(['Quotes', 'Preview', 'Edit']);
  });

  test.each([
    { what: 'Cancel', act: (dialog: HTMLElement) => fireEvent.click(within(dialog).getByText('Cancel')) },
    { what: 'Escape', act: () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' }) },
  ])('$what closes the question and changes nothing', async ({ act }) => {
    const outcome = spyOnOutcome();
    const id = await seedQuote('sent');
    const before = await invoiceState();
    act((await ask(id)).dialog);
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    expect(await storedStatus(id)).toBe('sent');
    expect(await invoiceState()).toEqual(before);
    expect(outcome.success).not.toHaveBeenCalled();
    expect(outcome.error).not.toHaveBeenCalled();
  });

  test('a quote without a customer is not converted: the failure is told and logged, and the screen stays', async () => {
    const outcome = spyOnOutcome();
    const id = await seedQuote('accepted', { contact_id: null });
    const before = await invoiceState();
    const { router, dialog } = await ask(id);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Convert to Invoice' }));
    await waitFor(() => expect(outcome.error).toHaveBeenCalledWith('Failed to convert quote'));
    expect(outcome.console).toHaveBeenCalledWith(
      'Quote conversion failed:',
      expect.stringMatching(/NOT NULL constraint failed: invoices\.contact_id/),
    );
    expect(outcome.success).not.toHaveBeenCalled();
    expect(router.state.location.pathname).toBe(`/quotes/${id}`);
    expect(await storedStatus(id)).toBe('accepted');
    expect(await invoiceState()).toEqual(before);
    expect((screen.getByRole('button', { name: 'Convert to Invoice' }) as HTMLButtonElement).disabled).toBe(false);
  });

  test('while a conversion runs the button is disabled, so one quote never becomes two invoices', async () => {
    const id = await seedQuote('accepted');
    const before = await invoiceState();
    const release = holdStatements(database, /^INSERT INTO invoices /);
    const { router, dialog } = await ask(id);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Convert to Invoice' }));
    const button = screen.getByRole('button', { name: 'Convert to Invoice' }) as HTMLButtonElement;
    await waitFor(() => expect(button.disabled).toBe(true));
    fireEvent.click(button);
    expect(screen.queryByRole('alertdialog')).toBeNull();
    release();
    await waitFor(() => expect(router.state.location.pathname).toMatch(/^\/invoices\//));
    expect((await invoiceState()).invoices).toHaveLength(before.invoices.length + 1);
  });
});

test('a quantity shows with its unit; a line without tax shows "—"', async () => {
  await openDetail(
    await seedQuote('sent', {}, [lineValues({ quantity: 2.5, unit: 'hours', unit_price: 100, tax_rate: 0 })]),
  );
  const cells = documentLineTexts();
  expect(cells).toEqual(['Item', '2.5 hours', 'R 100.00', 'R 250.00', '—', '—', 'R 250.00']);
});
