import { sqlRoundToCents } from '@/data/cents';
import { sqlDocumentFigures, sqlGroupedDocumentFigures, type SqlDocumentFigures } from '@/documents/lines/line-items';

/** The figures of the invoice aliased `i`, as its own screen and documents show them. */
export const sqlInvoiceFigures = sqlDocumentFigures('invoice_id', 'i');

/** The same, in a statement that joins the invoice's lines as `li` and groups by the invoice. */
export const sqlGroupedInvoiceFigures = sqlGroupedDocumentFigures('i');

const sqlPaymentsSum = sqlRoundToCents('COALESCE((SELECT SUM(p.amount) FROM payments p WHERE p.invoice_id = i.id), 0)');

function sqlAmounts({ total }: SqlDocumentFigures) {
  return {
    /**
     * What has been paid on the invoice aliased `i`. "Mark Paid" records no payment, so a paid
     * invoice counts as paid in full whatever its payments add up to.
     */
    amountPaid: `CASE WHEN i.status = 'paid' THEN ${total} ELSE ${sqlPaymentsSum} END`,
    /** What the invoice aliased `i` still owes: nothing once it is paid or void. */
    outstanding: `CASE WHEN i.status IN ('paid','void') THEN 0 ELSE ${sqlRoundToCents(`${total} - ${sqlPaymentsSum}`)} END`,
  };
}

export const { amountPaid: sqlAmountPaid, outstanding: sqlOutstanding } = sqlAmounts(sqlInvoiceFigures);

/** `sqlAmountPaid` and `sqlOutstanding` over `sqlGroupedInvoiceFigures`. */
export const sqlGroupedInvoiceAmounts = sqlAmounts(sqlGroupedInvoiceFigures);
