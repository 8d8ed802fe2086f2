// @vitest-environment jsdom
import { beforeAll, expect, test } from 'vitest';
import { insertCustomer, invoiceHeader, workedLines } from '@/test/invoice-fixtures';
import { mutateWith } from '@/test/mutate-with';
import { useRealDatabase } from '@/test/sql-bridge';
import { createInvoice, useCreateInvoice, useMarkInvoicePaid, useVoidInvoice } from './invoice-writes';

useRealDatabase();

// Creates and updates are tested with the quotes' in documents/data/document-writes-hooks.test.tsx.

const ids = { draft: '', sent: '', paid: '' };
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  ids.draft = await createInvoice(invoiceHeader({ number: 'INV-0001', status: 'draft' }), workedLines, false);
  ids.sent = await createInvoice(invoiceHeader({ number: 'INV-0002', status: 'sent' }), [], false);
  ids.paid = await createInvoice(invoiceHeader({ number: 'INV-0003', status: 'paid' }), [], false);
});

test.each([
  { what: 'mark paid', hook: useMarkInvoicePaid, invoice: 'draft' },
  { what: 'void', hook: useVoidInvoice, invoice: 'sent' },
] as const)('$what invalidates its keys after success', async ({ hook, invoice }) => {
  const id = ids[invoice];
  const outcome = await mutateWith(hook, id);
  expect(outcome).not.toHaveProperty('error');
  expect(outcome.keys).toEqual([
    ['invoice-detail', id],
    ['invoice-edit', id],
    ['invoices'],
    ['dashboard-stats'],
    ['recent-invoices'],
  ]);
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
