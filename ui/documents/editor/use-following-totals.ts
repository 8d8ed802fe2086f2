import { useDeferredValue, useMemo } from 'react';
import { calculateDocumentTotals, type DocumentTotals, type EditableLineItem } from '@/documents/lines/line-items';

// The editor shows its figures twice, beside the lines and in its footer: both read the one
// working-out of each list.
const workedOut = new WeakMap<readonly EditableLineItem[], { percent: number; totals: DocumentTotals }>();

function totalsOf(lines: readonly EditableLineItem[], percent: number): DocumentTotals {
  const known = workedOut.get(lines);
  if (known?.percent === percent) return known.totals;
  const totals = calculateDocumentTotals(lines, percent);
  workedOut.set(lines, { percent, totals });
  return totals;
}

/**
 * The figures of the lines, computed once per change and drawn after the change itself: a key
 * shows in its field first and the figures follow, so they never hold a key up.
 */
export function useFollowingTotals(lines: readonly EditableLineItem[], discountPercent: number): DocumentTotals {
  const shownLines = useDeferredValue(lines);
  const shownPercent = useDeferredValue(discountPercent);
  return useMemo(() => totalsOf(shownLines, shownPercent), [shownLines, shownPercent]);
}
