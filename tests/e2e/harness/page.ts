// Finding things in the page the way a person would: by role and name, by text, or by the kit's
// data-slot attribute. Each search waits, bounded, for the element to appear; an action on an
// element found so survives a re-render that replaces it.

import { By, error, type WebDriver, type WebElement } from 'selenium-webdriver';

export const kFindMs = 10_000;

// Runs in the page: the first visible element with the role (explicit or implied by its tag) and,
// when given, the accessible name (aria-label, aria-labelledby, a label, or the text).
const findByRoleScript = `
  const [role, name] = arguments;
  const inputRoles = { checkbox: 'checkbox', radio: 'radio', button: 'button', submit: 'button', reset: 'button',
    search: 'searchbox', number: 'spinbutton', range: 'slider' };
  const tagRoles = { button: 'button', textarea: 'textbox', select: 'combobox', table: 'table', tr: 'row',
    td: 'cell', th: 'columnheader', nav: 'navigation', main: 'main', ul: 'list', ol: 'list', li: 'listitem',
    dialog: 'dialog', form: 'form', h1: 'heading', h2: 'heading', h3: 'heading', h4: 'heading', h5: 'heading',
    h6: 'heading', aside: 'complementary', header: 'banner', footer: 'contentinfo' };
  const roleOf = (el) => {
    const explicit = el.getAttribute('role');
    if (explicit) return explicit.split(' ')[0];
    const tag = el.tagName.toLowerCase();
    if (tag === 'a') return el.hasAttribute('href') ? 'link' : null;
    if (tag === 'input') return inputRoles[el.type] || 'textbox';
    return tagRoles[tag] || null;
  };
  const text = (el) => (el.textContent || '').replace(/\\s+/g, ' ').trim();
  const nameOf = (el) => {
    if (el.getAttribute('aria-label')) return el.getAttribute('aria-label').trim();
    const labelledBy = el.getAttribute('aria-labelledby');
    if (labelledBy) return labelledBy.split(' ').map((id) => text(document.getElementById(id) || el)).join(' ');
    if (el.labels && el.labels.length) return text(el.labels[0]);
    if (el.placeholder) return el.placeholder;
    return text(el);
  };
  const visible = (el) => el.getClientRects().length > 0;
  return [...document.querySelectorAll('*')].find(
    (el) => roleOf(el) === role && (name === null || nameOf(el) === name) && visible(el)) || null;
`;

// Runs in the page: the innermost visible element whose whole text is the given text.
const findByTextScript = `
  const wanted = arguments[0];
  const text = (el) => (el.textContent || '').replace(/\\s+/g, ' ').trim();
  const matches = [...document.querySelectorAll('body *')].filter(
    (el) => text(el) === wanted && el.getClientRects().length > 0);
  return matches.find((el) => !matches.some((other) => other !== el && el.contains(other))) || null;
`;

// How each element a lookup answered was found, so that an action on it can look again.
const lookups = new WeakMap<WebElement, () => Promise<WebElement>>();
// A few tries: a re-render replaces an element once, not again and again.
const kStaleTries = 3;

async function waitForElement(driver: WebDriver, find: () => Promise<WebElement | null>, what: string) {
  // An element that a re-render replaces while it is being handed over is looked for again.
  const findFresh = async () => {
    try {
      return (await find()) ?? false;
    } catch (failure) {
      if (failure instanceof error.StaleElementReferenceError) return false;
      throw failure;
    }
  };
  const lookup = async () => (await driver.wait(findFresh, kFindMs, `no ${what} within ${kFindMs} ms`)) as WebElement;
  const found = await lookup();
  lookups.set(found, lookup);
  return found;
}

/**
 * Runs `action` on the element. When a re-render has replaced an element that a lookup here found,
 * the lookup runs again (bounded: it fails when the element is gone for good) and the action runs
 * on what it finds, a few times at most. Any other failure, and one on any other element, stands.
 */
export async function actOn<T>(element: WebElement, action: (element: WebElement) => Promise<T>): Promise<T> {
  for (let tries = 1; ; ++tries) {
    try {
      return await action(element);
    } catch (failure) {
      const lookup = lookups.get(element);
      if (!(failure instanceof error.StaleElementReferenceError) || !lookup || tries === kStaleTries) throw failure;
      element = await lookup();
      lookups.set(element, lookup);
    }
  }
}

export function findByRole(driver: WebDriver, role: string, name?: string): Promise<WebElement> {
  return waitForElement(
    driver,
    () => driver.executeScript<WebElement | null>(findByRoleScript, role, name ?? null),
    `element with role ${role}${name === undefined ? '' : ` named "${name}"`}`,
  );
}

export function findByText(driver: WebDriver, text: string): Promise<WebElement> {
  return waitForElement(
    driver,
    () => driver.executeScript<WebElement | null>(findByTextScript, text),
    `text "${text}"`,
  );
}

export function findById(driver: WebDriver, id: string): Promise<WebElement> {
  return waitForElement(
    driver,
    async () => (await driver.findElements(By.id(id)))[0] ?? null,
    `element with id "${id}"`,
  );
}

export function findBySlot(driver: WebDriver, slot: string): Promise<WebElement> {
  return waitForElement(
    driver,
    async () => (await driver.findElements(By.css(`[data-slot="${slot}"]`)))[0] ?? null,
    `data-slot "${slot}"`,
  );
}
