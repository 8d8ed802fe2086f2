// @vitest-environment jsdom
import { act, cleanup, fireEvent, renderHook, screen, waitFor } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeArgs, type InvokeOptions } from '@/data/bridge';
import { chooseTab } from '@/test/choose';
import { injectedFailure } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { renderRouteShowing } from '@/test/render-route';
import { useRealDatabase } from '@/test/sql-bridge';
import { listRowTexts as rowTexts } from '@/test/table-texts';
import { useInvoiceCsvExport } from './invoice-csv-export';
import { createInvoice } from './invoice-writes';

const database = useRealDatabase();

// The save panel and the file write, answered per test; SQL goes to the real command set.
let shell: (command: string, args?: InvokeArgs, options?: InvokeOptions) => Promise<unknown>;
const shellCalls: { command: string; args?: InvokeArgs; options?: InvokeOptions }[] = [];
// A read refused as a failing disk would refuse it.
let refusedQuery: RegExp | undefined;

const ids = { worked: '' };
beforeAll(async () => {
  setInvokeTransport((command, args, options) => {
    const query = args && 'query' in args ? args.query : undefined;
    if (typeof query === 'string' && refusedQuery?.test(query)) return Promise.reject(injectedFailure);
    if (command.startsWith('plugin:sql|')) return database.bridge.invoke(command, args);
    shellCalls.push({ command, args, options });
    return shell(command, args, options);
  });
  await insertCustomer('customer-1', 'Thandi Mokoena');
  await insertCustomer('customer-2', 'Parts, Tools & Co');
  for (let day = 1; day <= 30; day++) {
    const date = `2026-01-${String(day).padStart(2, '0')}`;
    await createInvoice(invoiceHeader({ number: `INV-${String(day).padStart(4, '0')}`, issue_date: date }), [], false);
  }
  const worked = invoiceHeader({
    number: 'INV-0100',
    contact_id: 'customer-2',
    discount_percent: 10,
    po_number: 'PO-7',
    reference: 'He said "rush"',
  });
  ids.worked = await createInvoice(worked, workedLines, false);
  await createInvoice(
    invoiceHeader({ number: 'INV-0200', status: 'void', issue_date: '2026-03-06' }),
    workedLines,
    false,
  );
  await createInvoice(
    invoiceHeader({ number: 'INV-0201', status: 'paid', issue_date: '2026-03-04' }),
    [lineValues()],
    false,
  );
});

afterEach(() => {
  cleanup();
  shellCalls.length = 0;
  refusedQuery = undefined;
  vi.restoreAllMocks();
});

const openList = () => renderRouteShowing('/invoices', 'INV-0100');

describe('invoice list', () => {
  test('lists every invoice but the void ones, newest first, 25 a page', async () => {
    await openList();
    const rows = rowTexts();
    expect(rows).toHaveLength(25);
    expect(rows.slice(0, 3)).toEqual([
      // The total after the document discount, as the invoice's own screen shows it.
      ['INV-0100', 'Parts, Tools & Co', '2026-03-05', '2026-04-04', 'Sent', 'R 424.80', 'R 424.80'],
      // "Mark Paid" records no payment, yet a paid invoice owes nothing.
      ['INV-0201', 'Thandi Mokoena', '2026-03-04', '2026-04-04', 'Paid', 'R 115.00', '—'],
      ['INV-0030', 'Thandi Mokoena', '2026-01-30', '2026-04-04', 'Sent', 'R 0.00', '—'],
    ]);
    expect(await screen.findByText('32 results')).toBeTruthy();
    expect(document.querySelector('[data-slot=page-header] h1')?.textContent).toBe('Invoices');
  });

  test.each([
    { tab: 'Void', numbers: ['INV-0200'] },
    { tab: 'Paid', numbers: ['INV-0201'] },
    { tab: 'Partial', numbers: [] },
  ])('the $tab tab lists exactly its status', async ({ tab, numbers }) => {
    await openList();
    chooseTab(tab);
    await waitFor(() => expect(screen.queryByText('INV-0100')).toBeNull());
    await waitFor(() =>
      expect(rowTexts().map((cells) => cells[0])).toEqual(numbers.length ? numbers : ['No invoices found']),
    );
  });

  test('page 2 holds the rest of the list', async () => {
    await openList();
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    await screen.findByText('INV-0007');
    expect(rowTexts().map((cells) => cells[0])).toEqual([
      'INV-0007',
      'INV-0006',
      'INV-0005',
      'INV-0004',
      'INV-0003',
      'INV-0002',
      'INV-0001',
    ]);
  });

  // Both still leave two pages, so only the return to page 1 brings the newest row back.
  test.each([
    {
      what: 'a search',
      first: 'INV-0201',
      change: () => fireEvent.change(screen.getByPlaceholderText('Search invoices…'), { target: { value: 'thandi' } }),
    },
    { what: 'another tab', first: 'INV-0100', change: () => chooseTab('Sent') },
  ])('$what from page 2 returns to page 1', async ({ first, change }) => {
    await openList();
    fireEvent.click(await screen.findByRole('button', { name: '2' }));
    await screen.findByText('INV-0007');
    change();
    await screen.findByText('31 results');
    await waitFor(() => expect(rowTexts()[0][0]).toBe(first));
    expect(rowTexts()).toHaveLength(25);
  });

  test('clicking a row opens the invoice', async () => {
    const { router } = await openList();
    fireEvent.click(screen.getByText('INV-0100'));
    expect(router.state.location.pathname).toBe(`/invoices/${ids.worked}`);
  });
});

const csvHeader =
  'Invoice Number,Customer,Issue Date,Due Date,Status,Subtotal Excl VAT,VAT Amount,Doc Discount %,' +
  'Total Incl VAT,Amount Paid,Outstanding,PO Number,Reference';

describe('Export CSV', () => {
  async function exportWith(answer: typeof shell, search = 'tools') {
    shell = answer;
    await openList();
    fireEvent.change(screen.getByPlaceholderText('Search invoices…'), { target: { value: search } });
    await waitFor(() => expect(rowTexts()).toHaveLength(1));
    const error = vi.spyOn(toast, 'error');
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    fireEvent.click(screen.getByRole('button', { name: /Export CSV/ }));
    await screen.findByRole('button', { name: /Exporting…/ });
    await screen.findByRole('button', { name: /Export CSV/ });
    return { error, logged };
  }

  test('writes what the tab and search select, after the discount, to the chosen path', async () => {
    const answers: Record<string, unknown> = {
      'plugin:dialog|save': '/home/t/My invoices.csv',
      'plugin:fs|stage_file': 1,
    };
    await exportWith((command) => Promise.resolve(answers[command] ?? null));
    const [panel, write, commit] = shellCalls;
    expect(panel.args).toEqual({
      options: {
        defaultPath: expect.stringMatching(/^invoices-all-\d{4}-\d{2}-\d{2}\.csv$/),
        filters: [{ name: 'CSV', extensions: ['csv'] }],
      },
    });
    expect(write.command).toBe('plugin:fs|stage_file');
    expect(write.options).toEqual({ headers: { path: '%2Fhome%2Ft%2FMy%20invoices.csv' } });
    expect(commit).toEqual({ command: 'plugin:fs|commit_staged', args: { stage: 1 }, options: undefined });
    expect(shellCalls).toHaveLength(3);
    expect(new TextDecoder().decode(write.args as Uint8Array)).toBe(
      `${csvHeader}\r\nINV-0100,"Parts, Tools & Co",2026-03-05,2026-04-04,sent,387.00,37.80,10.00,424.80,0.00,424.80,PO-7,"He said ""rush"""`,
    );
  });

  test('a cancelled panel writes nothing and says nothing', async () => {
    const { error, logged } = await exportWith(() => Promise.resolve(null));
    expect(shellCalls.map((call) => call.command)).toEqual(['plugin:dialog|save']);
    expect(error).not.toHaveBeenCalled();
    expect(logged).not.toHaveBeenCalled();
  });

  test.each([
    // The rows are read before the panel opens.
    {
      what: 'the query',
      refused: /^SELECT i\.number, /,
      answer: () => Promise.resolve('/home/t/x.csv'),
      reason: injectedFailure,
      asked: [],
    },
    {
      what: 'the panel',
      answer: () => Promise.reject('invalid save panel options'),
      reason: 'invalid save panel options',
      asked: ['plugin:dialog|save'],
    },
    {
      what: 'the write',
      answer: (command: string) =>
        command === 'plugin:dialog|save'
          ? Promise.resolve('/root/x.csv')
          : Promise.reject('forbidden path: /root/x.csv'),
      reason: 'forbidden path: /root/x.csv',
      asked: ['plugin:dialog|save', 'plugin:fs|stage_file'],
    },
  ])('a failure of $what is logged and told with its reason', async ({ refused, answer, reason, asked }) => {
    refusedQuery = refused;
    const { error, logged } = await exportWith(answer);
    expect(error).toHaveBeenCalledWith('Failed to export CSV', { description: reason });
    expect(logged).toHaveBeenCalledWith('CSV export failed:', reason);
    expect(shellCalls.map((call) => call.command)).toEqual(asked);
  });

  test('a second start while an export runs opens no second panel', async () => {
    shell = () => Promise.resolve(null);
    const { result } = renderHook(() => useInvoiceCsvExport());
    await act(() => Promise.all([result.current.start('all', undefined), result.current.start('all', undefined)]));
    expect(shellCalls.map((call) => call.command)).toEqual(['plugin:dialog|save']);
  });
});
