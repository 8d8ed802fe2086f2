// @vitest-environment jsdom
import { beforeAll, expect, test } from 'vitest';
import { insertCustomer, workedLines } from '@/test/invoice-fixtures';
import { mutateWith } from '@/test/mutate-with';
import { quoteHeader } from '@/test/quote-fixtures';
import { useRealDatabase } from '@/test/sql-bridge';
import { useConvertQuoteToInvoice } from './quote-conversion';
import { createQuote } from './quote-writes';

useRealDatabase();

// Creates and updates are tested with the invoices' in documents/data/document-writes-hooks.test.tsx.

const ids = { converted: '', noCustomer: '' };
beforeAll(async () => {
  await insertCustomer('customer-1', 'Thandi Mokoena');
  ids.converted = await createQuote(quoteHeader({ number: 'QUO-0002', status: 'accepted' }), workedLines, false);
  ids.noCustomer = await createQuote(quoteHeader({ number: 'QUO-0003', contact_id: null }), [], false);
});

// The conversion refreshes both sides, and the quote's edit form, so an editor opened next shows "invoiced".
test('a conversion invalidates its keys after success', async () => {
  const outcome = await mutateWith(useConvertQuoteToInvoice, ids.converted);
  expect(outcome).not.toHaveProperty('error');
  expect(outcome.keys).toEqual([
    ['quotes'],
    ['quote-detail', ids.converted],
    ['quote-edit', ids.converted],
    ['invoices'],
    ['invoice-detail', 'value' in outcome ? outcome.value.invoiceId : undefined],
    ['next-invoice-number'],
    ['dashboard-stats'],
    ['recent-invoices'],
  ]);
});

test('a conversion of a quote without a customer rejects and invalidates nothing', async () => {
  const outcome = await mutateWith(useConvertQuoteToInvoice, ids.noCustomer);
  expect(outcome).toHaveProperty('error');
  expect(outcome.keys).toEqual([]);
});
