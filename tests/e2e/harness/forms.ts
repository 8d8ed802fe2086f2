// Filling the editors as a person does: replacing a field's text, choosing from a picker, filling a
// document line; and waiting for the location a click leads to.

import { By, Key, type WebElement } from 'selenium-webdriver';
import { expect } from 'vitest';

import type { App } from './app';
import { actOn, findById } from './page';

export const kFormWaitMs = 10_000;

/** Replaces a field's text by selecting all of it and typing; an empty text clears it. */
export async function replaceText(field: WebElement, text: string): Promise<void> {
  await actOn(field, (current) => current.click());
  // Two calls: the driver drops text sent in the same call after a chord.
  await actOn(field, (current) => current.sendKeys(Key.chord(Key.CONTROL, 'a')));
  await actOn(field, (current) => current.sendKeys(text === '' ? Key.BACK_SPACE : text));
}

/** Opens a picker, types into its search and clicks the choice. */
export async function pickOption(app: App, trigger: WebElement, search: string, choice: string): Promise<void> {
  await app.click(trigger);
  await app.type(await app.bySlot('command-input'), search);
  await app.click(await app.byText(choice));
}

export function byId(app: App, id: string): Promise<WebElement> {
  return findById(app.driver, id);
}

/** The document editor's line at `index`, counted from 0, once it is drawn. */
export function lineRow(app: App, index: number): Promise<WebElement> {
  return app.driver.wait(
    async () => (await app.driver.findElements(By.css('[data-slot=line-item-row]')))[index] ?? false,
    kFormWaitMs,
  ) as Promise<WebElement>;
}

/** Replaces the texts of a document line's inputs, named by their labels ("Qty", "Unit Price"). */
export async function fillLine(app: App, index: number, fields: Record<string, string>): Promise<void> {
  const row = await lineRow(app, index);
  for (const [label, text] of Object.entries(fields))
    await replaceText(await row.findElement(By.css(`input[aria-label="${label}"]`)), text);
}

/** Waits, bounded, until the field holds `expected`, then expects it (a mismatch names what it held). */
export async function expectValue(app: App, field: WebElement, expected: string, waitMs = kFormWaitMs): Promise<void> {
  let last: string | null = null;
  await app.driver.wait(async () => (last = await app.value(field)) === expected, waitMs).catch(() => {});
  expect(last).toBe(expected);
}

/** Waits, bounded, until the location's path matches; answers it. */
export async function expectPath(app: App, pattern: RegExp): Promise<string> {
  let last = '';
  await app.driver
    .wait(async () => pattern.test((last = await app.script<string>('return location.pathname'))), kFormWaitMs)
    .catch(() => {});
  expect(last).toMatch(pattern);
  return last;
}
