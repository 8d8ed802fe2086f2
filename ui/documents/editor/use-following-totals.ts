import { useDeferredValue, useMemo } from 'react';
import { calculateDocumentTotals, type DocumentTotals, type EditableLineItem } from '@/documents/lines/line-items';

/**
 * The figures of the lines, computed once per change and drawn after the change itself: a key
 * shows in its field first and the figures follow, so they never hold a key up.
 */
export function useFollowingTotals(lines: readonly EditableLineItem[], discountPercent: number): DocumentTotals {
  const shownLines = useDeferredValue(lines);
  const shownPercent = useDeferredValue(discountPercent);
  return useMemo(() => calculateDocumentTotals(shownLines, shownPercent), [shownLines, shownPercent]);
}
