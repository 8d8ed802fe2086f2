export interface Currency {
  code: string;
  name: string;
  symbol: string;
}

export const currencies: readonly Currency[] = [
  { code: 'ZAR', name: 'South African Rand', symbol: 'R' },
  { code: 'USD', name: 'US Dollar', symbol: '$' },
  { code: 'EUR', name: 'Euro', symbol: '€' },
  { code: 'GBP', name: 'British Pound', symbol: '£' },
  { code: 'CNY', name: 'Chinese Yuan', symbol: '¥' },
  { code: 'JPY', name: 'Japanese Yen', symbol: '¥' },
  { code: 'AUD', name: 'Australian Dollar', symbol: 'A$' },
  { code: 'CAD', name: 'Canadian Dollar', symbol: 'C$' },
  { code: 'NZD', name: 'New Zealand Dollar', symbol: 'NZ$' },
];

// A Map, so that a code such as "constructor" finds nothing instead of an object's own property.
export const currencyByCode: ReadonlyMap<string, Currency> = new Map(
  currencies.map((currency) => [currency.code, currency]),
);

export function currencySymbol(code: string): string {
  return currencyByCode.get(code)?.symbol ?? code;
}

export interface NumberSeparators {
  thousandSeparator: string;
  decimalSeparator: string;
}

const numberSeparators: NumberSeparators = { thousandSeparator: ',', decimalSeparator: '.' };

/** The separators in force: what `formatCurrency` writes and the number fields read. */
export function currentNumberSeparators(): NumberSeparators {
  return { ...numberSeparators };
}

export function setNumberSeparators(next: Partial<NumberSeparators>): void {
  numberSeparators.thousandSeparator = next.thousandSeparator ?? numberSeparators.thousandSeparator;
  numberSeparators.decimalSeparator = next.decimalSeparator ?? numberSeparators.decimalSeparator;
}

/**
 * Two decimals from the exact binary value, an exact half away from zero: 1.005 (stored just below)
 * gives "1.00", 0.125 gives "0.13", -0.001 gives "-0.00". Past 1e21 toFixed switches to exponent
 * form; such doubles are whole, and BigInt spells them out.
 */
export function toFixedTwo(value: number): string {
  if (Math.abs(value) >= 1e21) return `${BigInt(value)}.00`;
  return value.toFixed(2);
}

function groupThousands(digits: string, separator: string): string {
  // A function, so that a separator such as "$&" is inserted as written, not as a pattern.
  return digits.replace(/\B(?=(\d{3})+$)/g, () => separator);
}

/** A null or non-finite amount is shown as zero rather than as "NaN". */
export function formatCurrency(amount: number | null | undefined, currencyCode = 'ZAR'): string {
  const value = Number.isFinite(amount) ? (amount as number) : 0;
  const [integerDigits, decimals] = toFixedTwo(Math.abs(value)).split('.');
  const { thousandSeparator, decimalSeparator } = numberSeparators;
  const number = `${groupThousands(integerDigits, thousandSeparator)}${decimalSeparator}${decimals}`;
  return `${value < 0 ? '-' : ''}${currencySymbol(currencyCode)} ${number}`;
}
