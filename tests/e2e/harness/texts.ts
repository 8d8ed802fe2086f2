// Reading what the page shows: the texts of every element under a selector, and a bounded wait
// until they are the expected ones.

import { expect } from 'vitest';

import type { App } from './app';

export const kTextsWaitMs = 10_000;

export function pageTexts(app: App, selector: string): Promise<string[]> {
  return app.script<string[]>(
    'return [...document.querySelectorAll(arguments[0])].map((element) => element.textContent.trim())',
    selector,
  );
}

/** Waits, bounded, until the texts under the selector are the expected ones; fails showing the last texts. */
export async function expectTexts(app: App, selector: string, expected: string[]): Promise<void> {
  let last: string[] = [];
  await app.driver
    .wait(
      async () => JSON.stringify((last = await pageTexts(app, selector))) === JSON.stringify(expected),
      kTextsWaitMs,
    )
    .catch(() => {});
  expect(last).toEqual(expected);
}
