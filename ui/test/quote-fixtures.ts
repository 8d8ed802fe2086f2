// Quote headers for tests, on the same customer and lines as the invoice fixtures.
import { documentCreateDefaults } from '@/documents/data/document-writes';
import type { QuoteHeaderValues } from '@/quotes/quote-writes';

export function quoteHeader(fields: Partial<QuoteHeaderValues> = {}): QuoteHeaderValues {
  return {
    ...documentCreateDefaults,
    number: 'QUO-0001',
    status: 'sent',
    issue_date: '2026-03-15',
    expiry_date: '2026-04-14',
    contact_id: 'customer-1',
    ...fields,
  };
}
