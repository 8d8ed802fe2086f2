// Colours shared by the invoice and quote documents and their on-screen previews.

export const pdfAccentColor = '#D4A017';
export const pdfInkColor = '#1A1A1A';
export const pdfBodyColor = '#374151';
export const pdfMutedColor = '#9CA3AF';
export const pdfRuleColor = '#E5E7EB';
export const pdfPaperColor = '#FFFFFF';
export const pdfPaidColor = '#15803D';
export const pdfDiscountColor = '#DC2626';

export interface StatusPill {
  bg: string;
  dot: string;
  fg: string;
  label: string;
}

const grey = { bg: '#F3F4F6', dot: '#9CA3AF', fg: '#374151' };
const blue = { bg: '#DBEAFE', dot: '#3B82F6', fg: '#1D4ED8' };
const green = { bg: '#DCFCE7', dot: '#22C55E', fg: '#15803D' };
const red = { bg: '#FEE2E2', dot: '#EF4444', fg: '#B91C1C' };
const amber = { bg: '#FEF3C7', dot: '#F59E0B', fg: '#92400E' };
const violet = { bg: '#EDE9FE', dot: '#8B5CF6', fg: '#6D28D9' };

// Maps, so that a stored status such as "constructor" finds no entry of an object's prototype.
export const invoicePdfStatusPills: ReadonlyMap<string, StatusPill> = new Map([
  ['paid', { ...green, label: 'Paid' }],
  ['sent', { ...blue, label: 'Sent' }],
  ['draft', { ...grey, label: 'Draft' }],
  ['void', { ...red, label: 'Void' }],
  ['overdue', { ...red, label: 'Overdue' }],
  ['partiallyPaid', { ...amber, label: 'Partially Paid' }],
]);

export const quotePdfStatusPills: ReadonlyMap<string, StatusPill> = new Map([
  ['draft', { ...grey, label: 'Draft' }],
  ['sent', { ...blue, label: 'Sent' }],
  ['accepted', { ...green, label: 'Accepted' }],
  ['declined', { ...red, label: 'Declined' }],
  ['expired', { ...red, label: 'Expired' }],
  ['invoiced', { ...violet, label: 'Invoiced' }],
]);

/** The document's pill: a status without an entry gets the draft pill. */
export function pdfStatusPill(pills: ReadonlyMap<string, StatusPill>, status: string): StatusPill {
  return pills.get(status) ?? pills.get('draft')!;
}

/** The preview's chip: the pill's colours and label; an unknown status gets the draft colours and its own name. */
export function previewStatusChip(pills: ReadonlyMap<string, StatusPill>, status: string): StatusPill {
  return pills.get(status) ?? { ...pills.get('draft')!, label: status };
}
