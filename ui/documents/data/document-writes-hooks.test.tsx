// @vitest-environment jsdom
import { beforeAll, expect, test } from 'vitest';
import { useCreateInvoice, useUpdateInvoice } from '@/invoices/invoice-writes';
import { useCreateQuote, useUpdateQuote } from '@/quotes/quote-writes';
import { invoiceKind, quoteKind } from '@/test/document-kinds';
import { invoiceHeader, insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { mutateWith } from '@/test/mutate-with';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

// The number of each kind's stored document.
const taken = 'TAKEN-1';

// Saves of either kind leave the other kind alone and refresh the dashboard, which counts both.
const kinds = [
  {
    ...invoiceKind,
    create: (number: string) =>
      mutateWith(useCreateInvoice, { header: invoiceHeader({ number }), lines: workedLines, incrementNumber: true }),
    update: (id: string) => mutateWith(useUpdateInvoice, { id, header: invoiceHeader({ number: taken }), lines: [] }),
  },
  {
    ...quoteKind,
    create: (number: string) =>
      mutateWith(useCreateQuote, { header: quoteHeader({ number }), lines: workedLines, incrementNumber: true }),
    update: (id: string) => mutateWith(useUpdateQuote, { id, header: quoteHeader({ number: taken }), lines: [] }),
  },
];

const ids: Record<string, string> = {};
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  for (const kind of kinds) ids[kind.noun] = await kind.store({ number: taken }, workedLines);
});

test.each(
  kinds.flatMap((kind) => [
    {
      what: `${kind.noun} create`,
      run: () => kind.create('NEW-1'),
      keys: (id: unknown) => [
        [kind.table],
        [`${kind.noun}-detail`, id],
        [`next-${kind.noun}-number`],
        ['dashboard-stats'],
        ['recent-invoices'],
      ],
    },
    {
      what: `${kind.noun} update`,
      run: () => kind.update(ids[kind.noun]),
      keys: () => [
        [kind.table],
        [`${kind.noun}-detail`, ids[kind.noun]],
        [`${kind.noun}-edit`, ids[kind.noun]],
        [`next-${kind.noun}-number`],
        ['dashboard-stats'],
        ['recent-invoices'],
      ],
    },
  ]),
)('$what invalidates its keys after success', async ({ run, keys }) => {
  const outcome = await run();
  expect(outcome).not.toHaveProperty('error');
  expect(outcome.keys).toEqual(keys('value' in outcome ? outcome.value : undefined));
});

test.each(kinds)('a $noun create under a number another $noun has rejects and invalidates nothing', async (kind) => {
  const outcome = await kind.create(taken);
  expect(outcome).toHaveProperty('error');
  expect(outcome.keys).toEqual([]);
});
