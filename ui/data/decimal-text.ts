// The text of a number field that takes the decimal separator of the app settings as well as ".".
// Grouping is never read: "1 234,50" or "1,234.50" is no number, so a typed thousands separator is
// refused rather than silently dropped or taken for the decimal mark. Where "." groups thousands,
// "1.234" means a thousand and more, so "." is refused there too.

const digitsPattern = /^(-?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;

/** `text` with the settings' decimal separator read as ".", or null when it holds another mark than one such. */
function withDecimalPoint(text: string, decimalSeparator: string, thousandSeparator: string): string | null {
  if (thousandSeparator === '.' && decimalSeparator !== '.' && text.includes('.')) return null;
  const marks = [...text].filter((character) => character === '.' || character === decimalSeparator);
  if (marks.length > 1) return null;
  return decimalSeparator === '.' ? text : text.replace(decimalSeparator, '.');
}

const maxExponent = 400;

interface DecimalParts {
  negative: boolean;
  whole: string;
  fraction: string;
  exponent: number;
}

function decimalParts(text: string, decimalSeparator: string, thousandSeparator = ''): DecimalParts | null {
  const pointed = withDecimalPoint(text.trim(), decimalSeparator, thousandSeparator);
  const match = pointed === null ? null : digitsPattern.exec(pointed);
  if (!match) return null;
  const [, sign, whole, fraction = '', exponent = '0'] = match;
  // Beyond this no double is far enough from 0 or from infinity to matter, and exact steps stay cheap.
  if ((whole === '' && fraction === '') || Math.abs(Number(exponent)) > maxExponent) return null;
  return { negative: sign === '-', whole, fraction, exponent: Number(exponent) };
}

/**
 * The number a field's text stands for, or null for an empty text or one that reads as no finite
 * number. Digits with at most one decimal mark, `decimalSeparator` or "." (unless "." is the
 * `thousandSeparator`), an optional minus and an exponent as a number field takes them ("1e3");
 * blanks around it are ignored.
 */
export function readDecimalText(text: string, decimalSeparator: string, thousandSeparator = ''): number | null {
  const parts = decimalParts(text, decimalSeparator, thousandSeparator);
  if (!parts) return null;
  const value = Number(`${parts.negative ? '-' : ''}${parts.whole || '0'}.${parts.fraction || '0'}e${parts.exponent}`);
  return Number.isFinite(value) ? value : null;
}

/** A number as a field shows it: its shortest text, with `decimalSeparator` for the point; '' for no number. */
export function writeDecimalText(value: number, decimalSeparator: string): string {
  return Number.isFinite(value) ? String(value).replace('.', decimalSeparator) : '';
}

/** The value as an exact fraction: digits over a power of ten, so that steps are checked without rounding. */
function exactTenths(parts: DecimalParts): { digits: bigint; places: number } {
  const places = parts.fraction.length - parts.exponent;
  const digits = BigInt(`${parts.whole}${parts.fraction}` || '0') * (places < 0 ? 10n ** BigInt(-places) : 1n);
  return { digits: parts.negative ? -digits : digits, places: Math.max(places, 0) };
}

function exactOf(value: number): { digits: bigint; places: number } {
  return exactTenths(decimalParts(String(value), '.')!);
}

/** Whether `text` lies on the grid of `step` counted from `base`, decided on the decimal digits as written. */
function onStep(parts: DecimalParts, step: number, base: number): boolean {
  const terms = [exactTenths(parts), exactOf(step), exactOf(base)];
  const places = Math.max(...terms.map((term) => term.places));
  const [value, grid, start] = terms.map((term) => term.digits * 10n ** BigInt(places - term.places));
  return (value - start) % grid === 0n;
}

export interface DecimalLimits {
  min?: number;
  max?: number;
  /** The grid of allowed values, counted from `min` (or 0). */
  step?: number;
}

/** The web view's own words for a number field's refusals, so a text field refuses as a number field would. */
export const decimalRefusals = {
  notANumber: 'Enter a number',
  below: (min: string) => `Value must be greater than or equal to ${min}`,
  above: (max: string) => `Value must be less than or equal to ${max}`,
  offStep: 'Enter a valid value',
};

/**
 * Why the field refuses its text, or '' when it takes it. An empty text is taken: what it stands for
 * is the caller's choice.
 */
export function decimalRefusal(
  text: string,
  limits: DecimalLimits,
  decimalSeparator: string,
  thousandSeparator = '',
): string {
  if (text.trim() === '') return '';
  const value = readDecimalText(text, decimalSeparator, thousandSeparator);
  const parts = decimalParts(text, decimalSeparator, thousandSeparator);
  if (value === null || !parts) return decimalRefusals.notANumber;
  const { min, max, step } = limits;
  if (min !== undefined && value < min) return decimalRefusals.below(writeDecimalText(min, decimalSeparator));
  if (max !== undefined && value > max) return decimalRefusals.above(writeDecimalText(max, decimalSeparator));
  if (step !== undefined && !onStep(parts, step, min ?? 0)) return decimalRefusals.offStep;
  return '';
}
