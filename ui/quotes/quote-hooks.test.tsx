// @vitest-environment jsdom
import { beforeAll, expect, test } from 'vitest';
import { insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { mutateWith } from '@/test/mutate-with';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { useConvertQuoteToInvoice } from './quote-conversion';
import { createQuote, useCreateQuote, useUpdateQuote } from './quote-writes';

useRealDatabase();

const ids = { edited: '', converted: '', noCustomer: '' };
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  ids.edited = await createQuote(quoteHeader({ number: 'QUO-0001' }), workedLines, false);
  ids.converted = await createQuote(quoteHeader({ number: 'QUO-0002', status: 'accepted' }), workedLines, false);
  ids.noCustomer = await createQuote(quoteHeader({ number: 'QUO-0003', contact_id: null }), [], false);
});

// Quote saves leave invoices alone and refresh the dashboard, which counts the open quotes; the
// conversion refreshes both sides, and the quote's edit form, so an editor opened next shows "invoiced".
test.each([
  {
    what: 'create',
    run: () =>
      mutateWith(useCreateQuote, {
        header: quoteHeader({ number: 'QUO-0004' }),
        lines: workedLines,
        incrementNumber: true,
      }),
    keys: (id: unknown) => [
      ['quotes'],
      ['quote-detail', id],
      ['next-quote-number'],
      ['dashboard-stats'],
      ['recent-invoices'],
    ],
  },
  {
    what: 'update',
    run: () => mutateWith(useUpdateQuote, { id: ids.edited, header: quoteHeader({ number: 'QUO-0001' }), lines: [] }),
    keys: () => [
      ['quotes'],
      ['quote-detail', ids.edited],
      ['quote-edit', ids.edited],
      ['next-quote-number'],
      ['dashboard-stats'],
      ['recent-invoices'],
    ],
  },
  {
    what: 'conversion',
    run: () => mutateWith(useConvertQuoteToInvoice, ids.converted),
    keys: (invoiceId: unknown) => [
      ['quotes'],
      ['quote-detail', ids.converted],
      ['quote-edit', ids.converted],
      ['invoices'],
      ['invoice-detail', invoiceId],
      ['next-invoice-number'],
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
  {
    what: 'a create under a number another quote has',
    run: () =>
      mutateWith(useCreateQuote, { header: quoteHeader({ number: 'QUO-0001' }), lines: [], incrementNumber: true }),
  },
  {
    what: 'a conversion of a quote without a customer',
    run: () => mutateWith(useConvertQuoteToInvoice, ids.noCustomer),
  },
])('$what rejects and invalidates nothing', async ({ run }) => {
  const outcome = await run();
  expect(outcome).toHaveProperty('error');
  expect(outcome.keys).toEqual([]);
});
