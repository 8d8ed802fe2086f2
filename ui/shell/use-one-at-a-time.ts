import { useState, useSyncExternalStore } from 'react';

/** Whether a task of the guard runs, readable by every component that holds the guard. */
export interface BusyGuard {
  readonly busy: boolean;
  /** False when a task already runs; otherwise marks the guard busy. */
  enter(): boolean;
  leave(): void;
  subscribe(listener: () => void): () => void;
}

export function createBusyGuard(): BusyGuard {
  let busy = false;
  const listeners = new Set<() => void>();
  const set = (next: boolean) => {
    busy = next;
    for (const listener of listeners) listener();
  };
  return {
    get busy() {
      return busy;
    },
    enter() {
      if (busy) return false;
      set(true);
      return true;
    },
    leave: () => set(false),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** A task that answers this has done what its screen is for: nothing starts again while the screen stays. */
export const kFinished = 'finished' as const;

/**
 * Runs `task` one at a time: a second start while one runs is ignored, since Enter in a field or a
 * second press can come before the disabled button has been drawn. `running` is true while one
 * runs, and stays true after a task that answered `kFinished`. `task` reports its own outcome.
 * Without a `guard` the component has one of its own; a guard made outside keeps a task that
 * outlives its screen from running twice when the screen opens again.
 */
export function useOneAtATime<Args extends unknown[]>(
  task: (...args: Args) => Promise<void | typeof kFinished>,
  guard?: BusyGuard,
) {
  const [own] = useState(createBusyGuard);
  const used = guard ?? own;
  const running = useSyncExternalStore(used.subscribe, () => used.busy);
  const run = async (...args: Args) => {
    if (!used.enter()) return;
    let outcome: void | typeof kFinished = undefined;
    try {
      outcome = await task(...args);
    } finally {
      if (outcome !== kFinished) used.leave();
    }
  };
  return { running, run };
}
