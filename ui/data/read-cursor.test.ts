import { beforeAll, describe, expect, test } from 'vitest';
import { recordCommands } from '@/test/injected-failure';
import { useRealDatabase } from '@/test/sql-bridge';
import { databaseUrl, executeSql, selectRows } from './database';
import { selectPages } from './read-cursor';

const database = useRealDatabase();
const query = 'SELECT id, display_name FROM contacts WHERE display_name LIKE ? ORDER BY display_name DESC';

beforeAll(async () => {
  for (let n = 1; n <= 7; n++) {
    await executeSql("INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, ?, 'now', 'now')", [
      `c-${n}`,
      `Customer ${n}`,
    ]);
  }
});

async function pagesOf(pageRows: number) {
  const pages = [];
  for await (const page of selectPages(query, ['Customer%'], pageRows)) pages.push(page);
  return pages;
}

describe('selectPages', () => {
  test.each([1, 3, 7, 10])('pages of %i rows hold the rows of one select, none of them empty', async (pageRows) => {
    const pages = await pagesOf(pageRows);
    expect(pages.flat()).toEqual(await selectRows(query, ['Customer%']));
    expect(pages.map((page) => page.length)).toEqual(
      Array.from({ length: Math.ceil(7 / pageRows) }, (_, index) => Math.min(pageRows, 7 - index * pageRows)),
    );
  });

  test('asks for the next page before the one before is used, and stopping early closes the cursor', async () => {
    const sent = recordCommands(database);
    const pages = selectPages(query, ['Customer%'], 2);
    await pages.next();
    expect(sent.map(({ command }) => command)).toEqual([
      'plugin:sql|open_cursor',
      'plugin:sql|fetch_rows',
      'plugin:sql|fetch_rows',
    ]);
    await pages.return();
    expect(sent.at(-1)?.command).toBe('plugin:sql|close_cursor');
    // Two may be open at once: both open only if the one stopped early is closed.
    const open = () =>
      database.bridge.invoke('plugin:sql|open_cursor', { db: databaseUrl, query, values: ['%'], rows: 1 });
    const cursors = [await open(), await open()];
    for (const cursor of cursors) await database.bridge.invoke('plugin:sql|close_cursor', { cursor });
  });

  test('a failure is passed on as the native text', async () => {
    const pages = selectPages('DELETE FROM contacts', [], 2);
    await expect(pages.next()).rejects.toBe('a cursor only reads rows');
  });
});
