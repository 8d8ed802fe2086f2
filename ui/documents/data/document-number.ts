/** A document's number: the prefix and the counter padded to four digits; longer counters are never cut. */
export function documentNumber(prefix: string, counter: number): string {
  return `${prefix}${String(counter).padStart(4, '0')}`;
}

/** The number a new document is offered, with the business's defaults it starts from. */
export interface NumberProposal {
  number: string;
  prefix: string;
  next: number;
  /** The default tax rate, percent. */
  tax: number;
  currency: string;
}

/** An empty currency falls back to "ZAR". */
export function proposeNumber(prefix: string, next: number, tax: number, currency: string): NumberProposal {
  return { number: documentNumber(prefix, next), prefix, next, tax, currency: currency || 'ZAR' };
}
