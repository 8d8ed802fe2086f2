// The one rounding rule for a document's figures, in the interface and in SQL alike: to the cent,
// an exact half away from zero. A figure that stands for a half cent is often a hair off it in
// binary (53.325 is stored as 53.32499999…), and SQL sums a document's lines in its own order, so
// the amount is first rounded to a millionth of a cent, which puts such a figure on the half
// exactly, and only then to the cent. Both steps take the whole number as SQLite's round() does
// without decimal places: on the double itself, halves away from zero (its rounding to decimal
// places goes through text and is not used).

// From 2^52 on a double holds no fraction, and round() returns it as it is.
const wholeLimit = 2 ** 52;

function roundWhole(value: number): number {
  return Math.abs(value) <= wholeLimit ? Math.trunc(value + (value < 0 ? -0.5 : 0.5)) : value;
}

export function roundToCents(amount: number): number {
  const cents = roundWhole(roundWhole(amount * 1e8) / 1e6);
  // "+ 0" makes a negative zero plain zero, as SQLite answers it.
  return cents / 100 + 0;
}

/** The same rule over an SQL expression, which it reads once. */
export function sqlRoundToCents(amount: string): string {
  return `(round(round((${amount}) * 100000000.0) / 1000000.0) / 100.0)`;
}
