/** A document's number: the prefix and the counter padded to four digits; longer counters are never cut. */
export function documentNumber(prefix: string, counter: number): string {
  return `${prefix}${String(counter).padStart(4, '0')}`;
}
