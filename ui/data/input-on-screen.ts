import { useEffect, useSyncExternalStore } from 'react';

/**
 * How many forms on screen hold what the user typed (a loaded record's editor, a new record's).
 * While one does, a database found damaged by some other read is told beside the form rather than
 * in its place, so the typing is never taken away.
 */
let formsHoldingInput = 0;
const listeners = new Set<() => void>();

function count(change: 1 | -1): void {
  formsHoldingInput += change;
  for (const listener of listeners) listener();
}

/** Marks the calling form as holding input while `holding` is true. */
export function useHoldsInput(holding: boolean): void {
  useEffect(() => {
    if (!holding) return;
    count(1);
    return () => count(-1);
  }, [holding]);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

const anyInputOnScreen = () => formsHoldingInput > 0;

export function useInputOnScreen(): boolean {
  return useSyncExternalStore(subscribe, anyInputOnScreen);
}
