// Reading what the page shows: the texts of every element under a selector, how many lines each
// takes, and a bounded wait until they are the expected ones.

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

// Runs in the page: for each element, its text and the number of lines it is drawn on, from the
// boxes of its texts: boxes that lie one above the other, not side by side.
const textLinesScript = `
  const lineCount = (element) => {
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const rects = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      rects.push(...[...range.getClientRects()].filter((rect) => rect.width > 0));
    }
    rects.sort((a, b) => a.top - b.top);
    let lines = 0;
    let bottom = -Infinity;
    for (const rect of rects) {
      if (rect.top >= bottom - 1) lines += 1;
      bottom = Math.max(bottom, rect.bottom);
    }
    return lines;
  };
  return [...document.querySelectorAll(arguments[0])].map((element) => ({
    text: element.textContent.trim(),
    lines: lineCount(element),
  }));
`;

export interface TextLines {
  text: string;
  lines: number;
}

/** Each element under the selector with its text and the number of lines the text is drawn on. */
export function textLines(app: App, selector: string): Promise<TextLines[]> {
  return app.script<TextLines[]>(textLinesScript, selector);
}
