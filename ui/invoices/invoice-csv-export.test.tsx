// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeArgs } from '@/data/bridge';
import { executeSql } from '@/data/database';
import { injectedFailure } from '@/test/injected-failure';
import { insertCustomer, invoiceHeader, lineValues, workedLines } from '@/test/invoice-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { exportInvoicesCsv, useInvoiceCsvExport } from './invoice-csv-export';
import { invoiceCsvText } from './invoice-csv';
import { exportInvoiceRows, type InvoiceStatusFilter } from './invoice-data';
import { createInvoice } from './invoice-writes';

const database = useRealDatabase();
const chosenPath = '/home/t/invoices.csv';
const before = new TextEncoder().encode('the export before');
const noSpace = `failed to write bytes to file at path: ${chosenPath} with error: No space left on device`;

// The chosen file and the one staged beside it, as the native side keeps them: the chosen file
// changes only when the staged one is committed.
const disk = { file: before as Uint8Array, staged: null as Uint8Array | null, calls: [] as string[] };
let exportReads = 0;
let failRead: (read: number) => boolean = () => false;
let failWrite: (call: number) => boolean = () => false;
let afterFirstRead: () => Promise<void> = async () => {};

function fileSystem(command: string, args?: InvokeArgs): Promise<unknown> {
  const call = command.slice('plugin:fs|'.length);
  disk.calls.push(call);
  if (failWrite(disk.calls.length) && call !== 'discard_staged') return Promise.reject(noSpace);
  // The encoder may be of another realm than this file's Uint8Array.
  const bytes = ArrayBuffer.isView(args) ? (args as Uint8Array) : new Uint8Array();
  if (call === 'stage_file') disk.staged = bytes.slice();
  if (call === 'append_staged') disk.staged = new Uint8Array([...(disk.staged ?? []), ...bytes]);
  if (call === 'commit_staged') [disk.file, disk.staged] = [disk.staged ?? new Uint8Array(), null];
  if (call === 'discard_staged') disk.staged = null;
  return Promise.resolve(call === 'stage_file' ? 7 : null);
}

// A read of the export's rows: a page of its cursor.
async function exportRead(command: string, args?: InvokeArgs): Promise<unknown> {
  const read = ++exportReads;
  if (failRead(read)) return Promise.reject(injectedFailure);
  const rows = await database.bridge.invoke(command, args);
  if (read === 1) await afterFirstRead();
  return rows;
}

beforeAll(async () => {
  setInvokeTransport((command: string, args?: InvokeArgs) => {
    if (command === 'plugin:dialog|save') return Promise.resolve(chosenPath);
    if (command.startsWith('plugin:fs|')) return fileSystem(command, args);
    if (command === 'plugin:sql|fetch_rows') return exportRead(command, args);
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
  disk.file = before;
  disk.staged = null;
  disk.calls = [];
  exportReads = 0;
  failRead = () => false;
  failWrite = () => false;
  afterFirstRead = async () => {};
  vi.restoreAllMocks();
});

const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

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
  ])('$what: the bytes of one read of every row, in place once whole', async ({ tab, search, pageSize, rows }) => {
    const all = await exportInvoiceRows(tab, search);
    expect(all).toHaveLength(rows);
    await expect(exportInvoicesCsv(tab, search, new Date(), pageSize)).resolves.toBe(chosenPath);
    expect(text(disk.file)).toBe(invoiceCsvText(all));
    const pieces = Math.max(1, Math.ceil(rows / pageSize));
    expect(disk.calls).toEqual(['stage_file', ...Array<string>(pieces - 1).fill('append_staged'), 'commit_staged']);
  });
});

describe('an export that stops part way', () => {
  test.each([
    { what: 'a later read', fail: () => (failRead = (read) => read === 2), told: injectedFailure, calls: 1 },
    { what: 'a later write', fail: () => (failWrite = (call) => call === 2), told: noSpace, calls: 2 },
    { what: 'putting the file in place', fail: () => (failWrite = (call) => call === 4), told: noSpace, calls: 4 },
  ])('after $what says why, and leaves the file as it was', async ({ fail, told, calls }) => {
    fail();
    const error = vi.spyOn(toast, 'error');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result } = renderHook(() => useInvoiceCsvExport(3));
    await act(() => result.current.start('all', undefined));
    expect(error).toHaveBeenCalledWith('Failed to export CSV', { description: told });
    expect(disk.calls.slice(calls)).toEqual(['discard_staged']);
    expect(text(disk.file)).toBe(text(before));
    expect(disk.staged).toBeNull();
  });
});

// Saves between two pages: a dated invoice moved across the pages, one voided, one added.
describe('an export while invoices are saved', () => {
  test('writes the books as they stood when it began, each invoice once', async () => {
    const books = await exportInvoiceRows('all');
    const [newest, oldest] = [books[0].number, books[books.length - 1].number];
    const edits: [string, (string | number)[]][] = [
      ["UPDATE invoices SET issue_date = '2020-01-01' WHERE number = ?", [newest]],
      ["UPDATE invoices SET issue_date = '2027-01-01' WHERE number = ?", [oldest]],
      ["UPDATE invoices SET status = 'void' WHERE number = ?", [books[4].number]],
    ];
    afterFirstRead = async () => {
      for (const [sql, values] of edits) await executeSql(sql, values);
      await createInvoice(
        invoiceHeader({ number: 'INV-0100', contact_id: 'c-tools', issue_date: '2026-03-05' }),
        [],
        false,
      );
    };
    await expect(exportInvoicesCsv('all', undefined, new Date(), 3)).resolves.toBe(chosenPath);
    expect(exportReads).toBeGreaterThan(2);
    expect(text(disk.file)).toBe(invoiceCsvText(books));
    expect(await exportInvoiceRows('all')).not.toEqual(books);
  });
});
