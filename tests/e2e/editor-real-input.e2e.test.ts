// The document editors under a person's own keyboard and mouse (real X events through GTK and the
// web view, see harness/real-input.ts): every key typed is kept, and saved, however many lines the
// document has and however soon the next click or key follows; a double click on the save writes
// one document and leaves the screen it opens untouched.

import { randomUUID } from 'node:crypto';

import { By, type WebElement } from 'selenium-webdriver';
import { beforeAll, describe, expect, test } from 'vitest';

import {
  byId,
  expectPath,
  expectValue,
  fillLine,
  lineRow,
  pickOption,
  RealInput,
  replaceText,
  type RealStep,
  sleep,
  useSession,
  type App,
} from './harness';

const db = 'sqlite:brellin.db';
const kWaitMs = 15_000;
// After the clicks, long enough for a second save to have been written and to have opened its record.
const kSecondSaveMs = 1_500;
const typed = 'quarterly gutter care';

const session = useSession();
const { execute } = session;
let app: App;
let input: RealInput;

beforeAll(async () => {
  app = session.app;
  expect((await app.invoke('plugin:sql|load', { db })).ok).toBe(true);
  const now = new Date().toISOString();
  await execute(
    "INSERT INTO contacts (id, display_name, role, created_at, updated_at) VALUES ('c-thandi', 'Thandi Mokoena', 'client', ?, ?)",
    [now, now],
  );
  input = await RealInput.on(app);
});

/** A stored invoice of `lineCount` lines "Line 0", "Line 1", …; answers its id. */
async function seedInvoice(lineCount: number): Promise<string> {
  const id = randomUUID();
  const now = new Date().toISOString();
  await execute(
    "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) VALUES (?, ?, 'draft', '2026-03-05', '2026-04-04', 'c-thandi', ?, ?)",
    [id, `INV-R${lineCount}-${id.slice(0, 4)}`, now, now],
  );
  const values = Array.from({ length: lineCount }, (_, line) => [randomUUID(), id, `Line ${line}`, line, now]).flat();
  await execute(
    'INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, sort_order, created_at) VALUES ' +
      Array.from({ length: lineCount }, () => '(?, ?, ?, 1, 100, 15, ?, ?)').join(', '),
    values,
  );
  return id;
}

/** Opens the stored invoice's editor and puts the text cursor at the end of the middle line's Description. */
async function editMiddleLine(id: string, lineCount: number): Promise<{ description: WebElement; before: string }> {
  await app.driver.get(`quorvex://localhost/invoices/${id}/edit`);
  await app.waitForInterface();
  const middle = Math.floor(lineCount / 2);
  await lineRow(app, lineCount - 1);
  const description = await (await lineRow(app, middle)).findElement(By.css('input[aria-label="Description"]'));
  await app.script('arguments[0].scrollIntoView({ block: "center" })', description);
  await input.perform({ click: description }, { key: 'End' });
  await app.driver.wait(
    () => app.script<boolean>('return document.activeElement === arguments[0]', description),
    kWaitMs,
    'the Description to have the text cursor',
  );
  return { description, before: `Line ${middle}` };
}

const storedDescription = async (id: string, line: number) =>
  (
    (await app.select('SELECT item_description FROM line_items WHERE invoice_id = ? AND sort_order = ?', [
      id,
      line,
    ])) as { item_description: string }[]
  )[0]?.item_description;

describe('keys typed into a line and followed at once by another field', () => {
  test.each([
    { lineCount: 1, then: 'a click on Notes' },
    { lineCount: 200, then: 'a click on Notes' },
    { lineCount: 200, then: 'Tab' },
  ])('at $lineCount lines, then $then: the line keeps every key', async ({ lineCount, then }) => {
    const id = await seedInvoice(lineCount);
    const { description, before } = await editMiddleLine(id, lineCount);
    const notes = await byId(app, 'invoice-notes');
    await input.perform({ type: typed }, then === 'Tab' ? { key: 'Tab' } : { click: notes });
    await expectValue(app, description, before + typed, kWaitMs);
    expect(await app.value(notes)).toBe('');
  });
});

// A key every few milliseconds, where a line at 200 lines takes about 15 ms a key: the page falls
// dozens of keys behind, and a click sent at once would reach it before them.
const kFastKeyDelayMs = 2;
const typedFast = 'quarterly gutter care, roof and eaves';

describe('keys typed into a line far faster than the page takes them, then a click at once', () => {
  test('at 200 lines, a click on Notes: the line keeps every key and Notes gets none', async () => {
    const id = await seedInvoice(200);
    const { description, before } = await editMiddleLine(id, 200);
    const notes = await byId(app, 'invoice-notes');
    await input.perform({ type: typedFast, delayMs: kFastKeyDelayMs }, { click: notes });
    await expectValue(app, description, before + typedFast, kWaitMs);
    expect(await app.value(notes)).toBe('');
    await app.driver.wait(
      () => app.script<boolean>('return document.activeElement === arguments[0]', notes),
      kWaitMs,
      'Notes to have the text cursor',
    );
  });

  // One word wider than the field between two short ones: its middle is on that word however it scrolls.
  const word = 'w'.repeat(120);
  test.each([
    {
      gesture: 'a double click on a word',
      step: (field: WebElement): RealStep => ({ click: field, count: 2, intervalMs: 80 }),
      releases: 2,
      selected: new RegExp(`^${word}$`),
    },
    {
      gesture: 'a drag across its text',
      step: (field: WebElement): RealStep => ({ drag: field, from: 0.25, to: 0.75 }),
      releases: 1,
      selected: /^w{2,}$/,
    },
  ])(
    'at 200 lines, $gesture on Reference: the line keeps every key and Reference has the text selected',
    async ({ step, releases, selected }) => {
      const id = await seedInvoice(200);
      const { description, before } = await editMiddleLine(id, 200);
      await replaceText(await byId(app, 'invoice-reference'), `a ${word} z`);
      await input.perform({ click: description }, { key: 'End' });
      const reference = await byId(app, 'invoice-reference');
      // The last release is the page's last event of the gesture: the selection is final then.
      await app.script('window.releases = 0; addEventListener("mouseup", () => (window.releases += 1), true)');
      await input.perform({ type: typedFast, delayMs: kFastKeyDelayMs }, step(reference));
      await expectValue(app, description, before + typedFast, kWaitMs);
      await app.driver.wait(
        () => app.script<boolean>(`return window.releases === ${releases}`),
        kWaitMs,
        'the releases',
      );
      expect(await app.script<string>('return document.activeElement.id')).toBe('invoice-reference');
      const selection = await app.script<string>(
        'const field = document.activeElement; return field.value.slice(field.selectionStart, field.selectionEnd)',
      );
      expect(selection).toMatch(selected);
    },
  );
});

describe("keys typed into the editor's own fields and followed at once by a click on a line", () => {
  test.each([{ field: 'invoice-notes' }, { field: 'invoice-reference' }])(
    'at 200 lines, #$field keeps every key',
    async ({ field }) => {
      const id = await seedInvoice(200);
      const { description, before } = await editMiddleLine(id, 200);
      const own = await byId(app, field);
      await app.script('arguments[0].scrollIntoView({ block: "center" })', own);
      await input.perform({ click: own });
      await app.driver.wait(
        () => app.script<boolean>('return document.activeElement === arguments[0]', own),
        kWaitMs,
        `#${field} to have the text cursor`,
      );
      await input.perform({ type: typed }, { click: description });
      await expectValue(app, own, typed, kWaitMs);
      expect(await app.value(description)).toBe(before);
    },
  );
});

describe('keys typed into a line and saved at once', () => {
  test.each([
    { lineCount: 200, save: 'a click on "Save Changes"' },
    { lineCount: 200, save: 'Enter' },
  ])('at $lineCount lines, then $save: what was typed is saved', async ({ lineCount, save }) => {
    const id = await seedInvoice(lineCount);
    const { before } = await editMiddleLine(id, lineCount);
    const saveButton = await app.byRole('button', 'Save Changes');
    await input.perform({ type: typed }, save === 'Enter' ? { key: 'Return' } : { click: saveButton });
    await expectPath(app, new RegExp(`^/invoices/${id}$`));
    await app.byText('Invoice updated');
    expect(await storedDescription(id, Math.floor(lineCount / 2))).toBe(before + typed);
  });

  test('a new invoice saved at once after the last key holds every key', async () => {
    const created = await openNewDocument('invoice');
    const description = await (await lineRow(app, 0)).findElement(By.css('input[aria-label="Description"]'));
    await input.perform({ click: description });
    await app.driver.wait(() => app.script<boolean>('return document.activeElement === arguments[0]', description));
    await input.perform({ type: typed }, { click: await app.byRole('button', created.button) });
    const id = (await expectPath(app, /^\/invoices\/[0-9a-f-]{36}$/)).split('/')[2];
    expect(await storedDescription(id, 0)).toBe(typed);
  });
});

const kinds = {
  invoice: { title: 'Invoice', list: 'Invoices', button: 'Create Invoice', counter: 'invoice_next_number' },
  quote: { title: 'Quote', list: 'Quotes', button: 'Create Quote', counter: 'quote_next_number' },
} as const;

/** Opens a new document's editor from its list, with Thandi as the customer. */
async function openNewDocument(kind: keyof typeof kinds) {
  const { title, list } = kinds[kind];
  await app.driver.get(`quorvex://localhost/${list.toLowerCase()}`);
  await app.waitForInterface();
  await app.click(await app.byRole('button', `New ${title}`));
  await app.driver.wait(async () => (await app.value(await byId(app, `${kind}-number`))) !== '', kWaitMs);
  await pickOption(app, await app.bySlot('contact-picker'), 'thandi', 'Thandi Mokoena');
  return kinds[kind];
}

const countOf = async (kind: keyof typeof kinds) =>
  ((await app.select(`SELECT COUNT(*) AS count FROM ${kind}s`)) as { count: number }[])[0].count;

const counterOf = async (kind: keyof typeof kinds) =>
  ((await app.select(`SELECT ${kinds[kind].counter} AS next FROM business_profile`)) as { next: number }[])[0].next;

describe('a double click on the create button', () => {
  test.each(
    (['invoice', 'quote'] as const).flatMap((kind) => [60, 120, 200, 300].map((intervalMs) => ({ kind, intervalMs }))),
  )('of a new $kind, $intervalMs ms apart, writes one and moves its counter once', async ({ kind, intervalMs }) => {
    const { button } = await openNewDocument(kind);
    const [count, counter] = [await countOf(kind), await counterOf(kind)];
    // The last field edited before the save is a number field, as when a person checks the price.
    await fillLine(app, 0, { Description: `Double click ${intervalMs}`, Qty: '2', 'Unit Price': '150' });
    await input.perform({ click: await app.byRole('button', button), count: 2, intervalMs });
    const path = await expectPath(app, new RegExp(`^/${kind}s/[0-9a-f-]{36}$`));
    await app.byText(`${kinds[kind].title} #`);
    await sleep(kSecondSaveMs);

    expect(await countOf(kind)).toBe(count + 1);
    expect(await counterOf(kind)).toBe(counter + 1);
    // The second click pressed nothing on the screen the save opened.
    expect(await app.script('return location.pathname')).toBe(path);
    expect(await app.driver.findElements(By.css('[role=alertdialog]'))).toHaveLength(0);
  });
});

describe('a double click on "Save Changes"', () => {
  test.each([60, 200])('%i ms apart saves once and presses nothing on the invoice it opens', async (intervalMs) => {
    const id = await seedInvoice(3);
    const { before } = await editMiddleLine(id, 3);
    await input.perform({ type: typed }, { click: await app.byRole('button', 'Save Changes'), count: 2, intervalMs });
    await expectPath(app, new RegExp(`^/invoices/${id}$`));
    await app.byText('Invoice updated');
    await sleep(kSecondSaveMs);

    expect(await storedDescription(id, 1)).toBe(before + typed);
    expect(await app.script('return location.pathname')).toBe(`/invoices/${id}`);
    expect(await app.driver.findElements(By.css('[role=alertdialog]'))).toHaveLength(0);
    // A second save would have said so a second time.
    const told = await app.script<number>(
      'return [...document.querySelectorAll("[data-title]")].filter((title) => title.textContent === "Invoice updated").length',
    );
    expect(told).toBe(1);
  });
});
