import { describe, expect, test } from 'vitest';
import { useRealDatabase } from '@/test/sql-bridge';
import { roundToCents, sqlRoundToCents } from './cents';
import { selectRows } from './database';

useRealDatabase();

/** The rule in SQL, over each amount, through the native command set. */
async function sqlRounded(amounts: readonly number[]): Promise<number[]> {
  const rows = await selectRows<{ at: number; cents: number }>(
    `WITH t(at, amount) AS (VALUES ${amounts.map(() => '(?, ?)').join(', ')}) ` +
      `SELECT at, ${sqlRoundToCents('amount')} AS cents FROM t ORDER BY at`,
    amounts.flatMap((amount, at) => [at, amount]),
  );
  return rows.map((row) => row.cents);
}

// Half cents as a program meets them: typed, sums of lines and products with a rate, most a hair
// below or above the half in binary.
const halfCents = Array.from({ length: 1000 }, (_, k) => [
  { amount: (k + 0.5) / 100, cents: (k + 1) / 100 },
  { amount: k * 0.01 + 0.005, cents: (k + 1) / 100 },
  { amount: -((2 * k + 1) * 0.005), cents: -(k + 1) / 100 },
  // 15 % VAT on a net of 0.10, 0.30, 0.50, …: 1.5 cents, 4.5 cents, 7.5 cents, …
  { amount: ((k * 20 + 10) / 100) * 0.15, cents: (3 * k + 2) / 100 },
]).flat();

describe('roundToCents', () => {
  test.each([
    { amount: 53.325, cents: 53.33 },
    { amount: -53.325, cents: -53.33 },
    { amount: 1.005, cents: 1.01 },
    { amount: 0.125, cents: 0.13 },
    { amount: 2.675, cents: 2.68 },
    { amount: 1.0049, cents: 1 },
    { amount: 0.1 + 0.2, cents: 0.3 },
    { amount: -0.004, cents: 0 },
    { amount: 4_519.5, cents: 4_519.5 },
    { amount: 12_345_678.905, cents: 12_345_678.91 },
    { amount: 1e20, cents: 1e20 },
  ])('$amount gives $cents', ({ amount, cents }) => {
    expect(roundToCents(amount)).toBe(cents);
  });

  test('a half cent, however it is stored, goes away from zero', () => {
    const wrong = halfCents.filter(({ amount, cents }) => roundToCents(amount) !== cents);
    expect(wrong).toEqual([]);
  });

  test('SQL gives the same cents, half cents and the edges of the doubles included', async () => {
    const amounts = [
      ...halfCents.map(({ amount }) => amount),
      53.325,
      0.49999999999999994,
      0.005,
      -0.005,
      0,
      0.1 + 0.2,
      355.5 * 0.15,
      408.82500000000005,
      2 ** 52 / 100,
      2 ** 52 / 1e8,
      -(2 ** 53) / 1e6,
      1e20,
      -1e300,
      Number.MIN_VALUE,
    ];
    const inSql = await sqlRounded(amounts);
    const disagreeing = amounts.filter((amount, at) => !Object.is(inSql[at], roundToCents(amount)));
    expect(disagreeing).toEqual([]);
  });
});
