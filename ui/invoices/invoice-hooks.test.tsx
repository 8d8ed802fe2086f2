// @vitest-environment jsdom
import { beforeAll, expect, test } from 'vitest';
import { insertCustomer, invoiceHeader, workedLines } from '@/test/invoice-fixtures';
import { mutateWith } from '@/test/mutate-with';
import { useRealDatabase } from '@/test/sql-bridge';
import {
  createInvoice,
  useCreateInvoice,
  useMarkInvoicePaid,
  useUpdateInvoice,
  useVoidInvoice,
} from './invoice-writes';

useRealDatabase();

const ids = { draft: '', sent: '', paid: '' };
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  ids.draft = await createInvoice(invoiceHeader({ number: 'INV-0001', status: 'draft' }), workedLines, false);
  ids.sent = await createInvoice(invoiceHeader({ number: 'INV-0002', status: 'sent' }), [], false);
  ids.paid = await createInvoice(invoiceHeader({ number: 'INV-0003', status: 'paid' }), [], false);
});

test.each([
  {
    what: 'create',
    run: () =>
      mutateWith(useCreateInvoice, {
        header: invoiceHeader({ number: 'INV-0004' }),
        lines: workedLines,
        incrementNumber: true,
      }),
    keys: (id: unknown) => [
      ['invoices'],
      ['invoice-detail', id],
      ['next-invoice-number'],
      ['dashboard-stats'],
      ['recent-invoices'],
    ],
  },
  {
    what: 'update',
    run: () =>
      mutateWith(useUpdateInvoice, { id: ids.draft, header: invoiceHeader({ number: 'INV-0001' }), lines: [] }),
    keys: () => [
      ['invoices'],
      ['invoice-detail', ids.draft],
      ['invoice-edit', ids.draft],
      ['next-invoice-number'],
      ['dashboard-stats'],
      ['recent-invoices'],
    ],
  },
  {
    what: 'mark paid',
    run: () => mutateWith(useMarkInvoicePaid, ids.draft),
    keys: () => [
      ['invoice-detail', ids.draft],
      ['invoice-edit', ids.draft],
      ['invoices'],
      ['dashboard-stats'],
      ['recent-invoices'],
    ],
  },
  {
    what: 'void',
    run: () => mutateWith(useVoidInvoice, ids.sent),
    keys: () => [
      ['invoice-detail', ids.sent],
      ['invoice-edit', ids.sent],
      ['invoices'],
      ['dashboard-stats'],
      ['recent-invoices'],
    ],
  },
])('$what invalidates its keys after success', async ({ run, keys }) => {
  const outcome = await run();
  expect(outcome).not.toHaveProperty('error');
  expect(outcome.keys).toEqual(keys('value' in outcome ? outcome.value : undefined));
});

test.each([
  { what: 'a refused void', run: () => mutateWith(useVoidInvoice, ids.paid) },
  {
    what: 'a create without a customer',
    run: () =>
      mutateWith(useCreateInvoice, {
        header: invoiceHeader({ number: 'INV-0009', contact_id: null }),
        lines: [],
        incrementNumber: true,
      }),
  },
])('$what rejects and invalidates nothing', async ({ run }) => {
  const outcome = await run();
  expect(outcome).toHaveProperty('error');
  expect(outcome.keys).toEqual([]);
});
