import { invoicePdfStatusPills, quotePdfStatusPills, type StatusPill } from './pdf-palette';

/** What the invoice and quote templates name and colour differently; everything else they lay out alike. */
export interface DocumentLabels {
  /** The documents' titles; in capitals, the label over the number. */
  name: 'Invoice' | 'Quote';
  /** Over the customer's name. */
  customerLabel: string;
  /** The last row of the totals. */
  totalLabel: string;
  /** The status pills by status. */
  pills: ReadonlyMap<string, StatusPill>;
}

export const invoiceLabels: DocumentLabels = {
  name: 'Invoice',
  customerLabel: 'Billed To',
  totalLabel: 'Total Due',
  pills: invoicePdfStatusPills,
};

export const quoteLabels: DocumentLabels = {
  name: 'Quote',
  customerLabel: 'Prepared For',
  totalLabel: 'Total',
  pills: quotePdfStatusPills,
};
