import { useRef, useState } from 'react';

/**
 * Runs `task` one at a time: a second start while one runs is ignored, since Enter in a field or a
 * second press can come before the disabled button has been drawn. `running` is true while one
 * runs; `task` reports its own outcome.
 */
export function useOneAtATime<Args extends unknown[]>(task: (...args: Args) => Promise<void>) {
  const [running, setRunning] = useState(false);
  const busy = useRef(false);
  const run = async (...args: Args) => {
    if (busy.current) return;
    busy.current = true;
    setRunning(true);
    try {
      await task(...args);
    } finally {
      busy.current = false;
      setRunning(false);
    }
  };
  return { running, run };
}
