// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeArgs, type InvokeOptions } from '@/data/bridge';
import { injectedFailure } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { exportInvoicesCsv, useInvoiceCsvExport } from './invoice-csv-export';
import { invoiceCsvText } from './invoice-csv';
import { exportInvoiceRows, type InvoiceStatusFilter } from './invoice-data';
import { createInvoice } from './invoice-writes';

const database = useRealDatabase();
const chosenPath = '/home/t/invoices.csv';

// The file the export writes, as the native write makes it: no options replace the whole file,
// the append option adds to its end, and without it a write in place empties the file first.
const file = { bytes: new Uint8Array(), writes: [] as ('replace' | 'append' | 'in place')[] };
let exportReads = 0;
let failRead: (read: number) => boolean = () => false;
let failWrite: (write: number) => boolean = () => false;

function write(bytes: Uint8Array, options?: InvokeOptions): Promise<null> {
  const given = options?.headers?.options;
  const kind = given === undefined ? 'replace' : JSON.parse(given).append === true ? 'append' : 'in place';
  file.writes.push(kind);
  if (failWrite(file.writes.length))
    return Promise.reject(`failed to write bytes to file at path: ${chosenPath} with error: No space left on device`);
  file.bytes = kind === 'append' ? new Uint8Array([...file.bytes, ...bytes]) : bytes.slice();
  return Promise.resolve(null);
}

beforeAll(async () => {
  setInvokeTransport((command: string, args?: InvokeArgs, options?: InvokeOptions) => {
    if (command === 'plugin:dialog|save') return Promise.resolve(chosenPath);
    if (command === 'plugin:fs|write_file') return write(args as Uint8Array, options);
    const query = args && 'query' in args ? String(args.query) : '';
    if (query.startsWith('SELECT i.number, ') && query.includes(' LIMIT ') && failRead(++exportReads))
      return Promise.reject(injectedFailure);
    return database.bridge.invoke(command, args);
  });
  const customers = [
    ['c-tools', 'Parts, Tools & Co'],
    ['c-quote', 'Jo "Big" Ndlovu'],
    ['c-unicode', 'Ünïcødé 🚀 Trading'],
    ['c-thandi', 'Thandi Mokoena'],
  ];
  for (const [id, name] of customers) await insertCustomer(id, name);
  // Six of the listed invoices share the newest date, so every small page size cuts through their tie.
  const invoices = [
    ...customers.flatMap(([contact_id], index) => [
      { contact_id, issue_date: '2026-03-05', status: 'sent' as const, discount_percent: index * 5 },
      {
        contact_id,
        issue_date: index % 2 ? '2026-03-04' : '2026-03-05',
        status: 'paid' as const,
        po_number: 'PO, "7"\nb',
      },
    ]),
    { contact_id: 'c-thandi', issue_date: '2026-03-05', status: 'void' as const, reference: 'gone' },
    { contact_id: 'c-tools', issue_date: '2026-02-01', status: 'overdue' as const, reference: 'He said "rush"' },
    { contact_id: 'c-unicode', issue_date: '2025-12-31', status: 'draft' as const },
  ];
  for (const [index, fields] of invoices.entries()) {
    const number = `INV-${String(index + 1).padStart(4, '0')}`;
    await createInvoice(
      invoiceHeader({ number, ...fields }),
      index % 3 ? workedLines : [lineValues({ unit_price: 0.125 })],
      false,
    );
  }
});

afterEach(() => {
  file.bytes = new Uint8Array();
  file.writes = [];
  exportReads = 0;
  failRead = () => false;
  failWrite = () => false;
  vi.restoreAllMocks();
});

describe('the export read a page at a time', () => {
  test.each<{ what: string; tab: InvoiceStatusFilter; search?: string; pageSize: number; rows: number }>([
    { what: 'pages cutting through invoices of the same date', tab: 'all', pageSize: 3, rows: 10 },
    { what: 'a page for every invoice', tab: 'all', pageSize: 1, rows: 10 },
    { what: 'pages that end exactly with the last invoice', tab: 'all', pageSize: 5, rows: 10 },
    { what: 'one page for all', tab: 'all', pageSize: 2000, rows: 10 },
    { what: 'the void tab', tab: 'void', pageSize: 1, rows: 1 },
    { what: 'a tab and a search', tab: 'paid', search: 'o', pageSize: 2, rows: 3 },
    { what: 'a search in a name with a comma', tab: 'all', search: 'tools', pageSize: 1, rows: 3 },
    { what: 'a search in a name with quotes', tab: 'all', search: '"Big"', pageSize: 1, rows: 2 },
    { what: 'a search for unicode', tab: 'all', search: 'Ünïcødé 🚀', pageSize: 2, rows: 3 },
    { what: 'nothing matching: the header alone', tab: 'all', search: 'nobody', pageSize: 3, rows: 0 },
  ])('$what: the bytes of one read of every row', async ({ tab, search, pageSize, rows }) => {
    const all = await exportInvoiceRows(tab, search);
    expect(all).toHaveLength(rows);
    await expect(exportInvoicesCsv(tab, search, new Date(), pageSize)).resolves.toBe(chosenPath);
    expect(new TextDecoder().decode(file.bytes)).toBe(invoiceCsvText(all));
    const pieces = Math.max(1, Math.ceil(rows / pageSize));
    expect(file.writes).toEqual(['replace', ...Array<'append'>(pieces - 1).fill('append')]);
  });
});

describe('an export that stops part way', () => {
  const noSpace = `failed to write bytes to file at path: ${chosenPath} with error: No space left on device`;
  test.each([
    {
      what: 'a later read',
      fail: () => (failRead = (read) => read === 2),
      told: `${injectedFailure} — the file was left empty`,
      writes: ['replace', 'in place'],
      emptied: true,
    },
    {
      what: 'a later write',
      fail: () => (failWrite = (write) => write === 2),
      told: `${noSpace} — the file was left empty`,
      writes: ['replace', 'append', 'in place'],
      emptied: true,
    },
    {
      what: 'a later write, and the emptying after it',
      fail: () => (failWrite = (write) => write > 1),
      told: `${noSpace} — the file could not be emptied and may hold only part of the invoices`,
      writes: ['replace', 'append', 'in place'],
      emptied: false,
    },
  ])('after $what says why and what it left', async ({ fail, told, writes, emptied }) => {
    fail();
    const error = vi.spyOn(toast, 'error');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result } = renderHook(() => useInvoiceCsvExport(3));
    await act(() => result.current.start('all', undefined));
    expect(error).toHaveBeenCalledWith('Failed to export CSV', { description: told });
    expect(file.writes).toEqual(writes);
    const firstPage = invoiceCsvText((await exportInvoiceRows('all')).slice(0, 3));
    expect(new TextDecoder().decode(file.bytes)).toBe(emptied ? '' : firstPage);
  });
});
