import { sqlRoundToCents } from '@/data/cents';
import { sqlDocumentFigures } from '@/documents/lines/line-items';

/** The figures of the invoice aliased `i`, as its own screen and documents show them. */
export const sqlInvoiceFigures = sqlDocumentFigures('invoice_id', 'i');

const sqlPaymentsSum = sqlRoundToCents('COALESCE((SELECT SUM(p.amount) FROM payments p WHERE p.invoice_id = i.id), 0)');

/**
 * What has been paid on the invoice aliased `i`. "Mark Paid" records no payment, so a paid invoice
 * counts as paid in full whatever its payments add up to.
 */
export const sqlAmountPaid = `CASE WHEN i.status = 'paid' THEN ${sqlInvoiceFigures.total} ELSE ${sqlPaymentsSum} END`;

/** What the invoice aliased `i` still owes: nothing once it is paid or void. */
export const sqlOutstanding =
  `CASE WHEN i.status IN ('paid','void') THEN 0 ` +
  `ELSE ${sqlRoundToCents(`${sqlInvoiceFigures.total} - ${sqlPaymentsSum}`)} END`;
