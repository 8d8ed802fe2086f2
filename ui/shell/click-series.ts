import { useCallback, useState, type MouseEvent } from 'react';

// A double click is one series of clicks: each mousedown after the first counts up `detail`. When
// the first click opens a screen (a save that goes to the saved record), the second lands on what
// the new screen draws under the pointer.
let seriesBegan = Number.NEGATIVE_INFINITY;

if (typeof window !== 'undefined') {
  window.addEventListener(
    'mousedown',
    (event) => {
      if (event.detail <= 1) seriesBegan = performance.now();
    },
    true,
  );
}

/**
 * A click-capture handler for a screen: it stops the clicks of a series that began before the
 * screen was drawn, so the rest of a double click meant for the screen before does nothing here.
 */
export function useClicksBegunHere(): (event: MouseEvent) => void {
  const [drawnAt] = useState(() => performance.now());
  return useCallback(
    (event: MouseEvent) => {
      if (event.detail > 1 && seriesBegan < drawnAt) {
        event.preventDefault();
        event.stopPropagation();
      }
    },
    [drawnAt],
  );
}
