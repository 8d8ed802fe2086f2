import { expect, test } from 'vitest';
import { getInvoiceDetail, getInvoiceForEdit } from '@/invoices/invoice-data';
import { getQuoteDetail, getQuoteForEdit } from '@/quotes/quote-data';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

test.each([
  { read: 'getInvoiceDetail', run: getInvoiceDetail, kind: 'invoice' },
  { read: 'getInvoiceForEdit', run: getInvoiceForEdit, kind: 'invoice' },
  { read: 'getQuoteDetail', run: getQuoteDetail, kind: 'quote' },
  { read: 'getQuoteForEdit', run: getQuoteForEdit, kind: 'quote' },
] as const)('$read of a missing id has no $kind and no lines', async ({ run, kind }) => {
  expect(Object.values(await run(`no-such-${kind}`))).toEqual([undefined, []]);
});
