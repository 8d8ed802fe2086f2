import { describe, expect, test } from 'vitest';
import { invoiceStatusLabel, invoiceStatusShortLabel, invoiceStatusVariant } from './invoice-status';

describe('invoice status display', () => {
  test.each([
    { status: 'draft', variant: 'secondary', short: 'Draft', long: 'Draft' },
    { status: 'sent', variant: 'outline', short: 'Sent', long: 'Sent' },
    { status: 'partiallyPaid', variant: 'outline', short: 'Partial', long: 'Partially Paid' },
    { status: 'paid', variant: 'default', short: 'Paid', long: 'Paid' },
    { status: 'overdue', variant: 'destructive', short: 'Overdue', long: 'Overdue' },
    { status: 'void', variant: 'secondary', short: 'Void', long: 'Void' },
    // Statuses the table lacks, including names of an object's own properties.
    { status: 'archived', variant: 'secondary', short: 'Archived', long: 'Archived' },
    { status: 'constructor', variant: 'secondary', short: 'Constructor', long: 'Constructor' },
    { status: '', variant: 'secondary', short: '', long: '' },
  ])('$status', ({ status, variant, short, long }) => {
    expect(invoiceStatusVariant(status)).toBe(variant);
    expect(invoiceStatusShortLabel(status)).toBe(short);
    expect(invoiceStatusLabel(status)).toBe(long);
  });
});
