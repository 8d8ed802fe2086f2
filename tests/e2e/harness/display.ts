// One display for a whole test file: opened before its first test, closed after its last.

import { afterAll, beforeAll } from 'vitest';

import { openDisplay, type Display } from './environment';

/** The file's display, for the programs its tests and hooks start. */
export function useDisplay(): Pick<Display, 'env'> {
  let display: Display | undefined;
  beforeAll(async () => {
    display = await openDisplay();
  });
  afterAll(async () => {
    await display?.close();
  });
  return {
    get env() {
      if (!display) throw new Error('the display is not open');
      return display.env;
    },
  };
}
