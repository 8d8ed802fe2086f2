import { vi } from 'vitest';

/** Stops `Date` at `iso` (timers keep running); undo with `vi.useRealTimers()`. */
export function freezeDate(iso: string): void {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(iso));
}
