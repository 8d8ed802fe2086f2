import { beforeAll, describe, expect, test, vi } from 'vitest';
import type { InvokeArgs } from './bridge';
import { executeSql, selectFirstRow, selectRows, type SqlValue } from './database';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();

beforeAll(async () => {
  await database.outside('CREATE TABLE probe (id TEXT PRIMARY KEY, i INTEGER, r REAL, s TEXT, t TEXT NOT NULL)');
});

describe('binding and decoding through the native command set', () => {
  let nextId = 0;
  const insertProbe = (column: string, value: SqlValue) =>
    executeSql(`INSERT INTO probe (id, t, ${column}) VALUES (?, 'x', ?)`, [`p${++nextId}`, value]);

  test.each([
    { what: 'a whole number into INTEGER', column: 'i', value: 30, read: 30, storage: 'integer' },
    { what: 'a whole number into REAL', column: 'r', value: 15, read: 15, storage: 'real' },
    { what: 'a fraction into REAL', column: 'r', value: 0.1, read: 0.1, storage: 'real' },
    {
      what: 'quotes and Unicode into TEXT',
      column: 's',
      value: `O'Brien "Ltd" — Ünïcødé 🚀`,
      read: `O'Brien "Ltd" — Ünïcødé 🚀`,
      storage: 'text',
    },
    { what: 'null into INTEGER', column: 'i', value: null, read: null, storage: 'null' },
  ])('$what reads back as stored', async ({ column, value, read, storage }) => {
    await insertProbe(column, value);
    const row = await selectFirstRow(`SELECT ${column} AS v, typeof(${column}) AS kind FROM probe WHERE id = ?`, [
      `p${nextId}`,
    ]);
    expect(row).toEqual({ v: read, kind: storage });
  });

  test.each([
    { what: 'undefined', value: undefined },
    { what: 'NaN', value: Number.NaN },
    { what: 'Infinity', value: Number.POSITIVE_INFINITY },
  ])('$what travels as NULL and fails a NOT NULL column with the plain error text', async ({ value }) => {
    await expect(executeSql('INSERT INTO probe (id, t) VALUES (?, ?)', ['bad', value])).rejects.toBe(
      'error returned from database: (code: 1299) NOT NULL constraint failed: probe.t',
    );
    expect(await selectRows('SELECT id FROM probe WHERE id = ?', ['bad'])).toEqual([]);
  });

  test.each([
    {
      what: 'same-named columns keep one key with the later value, in the first position',
      query: 'SELECT 1 AS a, 2 AS b, 3 AS a',
      rows: [{ a: 3, b: 2 }],
      keys: ['a', 'b'],
    },
    {
      what: 'a BLOB as an array of byte values',
      query: "SELECT x'00ff10' AS bytes",
      rows: [{ bytes: [0, 255, 16] }],
      keys: ['bytes'],
    },
    { what: 'an empty select as no rows', query: "SELECT * FROM probe WHERE id = 'none'", rows: [], keys: [] },
  ])('$what', async ({ query, rows, keys }) => {
    const answer = await selectRows(query);
    expect(answer).toEqual(rows);
    expect(Object.keys(answer[0] ?? {})).toEqual(keys);
  });

  test('a first-row read of an empty select is null', async () => {
    expect(await selectFirstRow("SELECT * FROM probe WHERE id = 'none'")).toBeNull();
  });

  test('an UPDATE that matches nothing succeeds', async () => {
    await expect(executeSql("UPDATE probe SET t = 'y' WHERE id = 'none'")).resolves.toBeUndefined();
  });

  test('a missing table rejects with the database text, unchanged', async () => {
    await expect(selectRows('SELECT * FROM nowhere')).rejects.toBe(
      'error returned from database: (code: 1) no such table: nowhere',
    );
  });
});

describe('getDatabase', () => {
  test('every call made before a load has answered sends its own load; later calls send none', async () => {
    vi.resetModules();
    const bridge = await import('./bridge');
    const fresh = await import('./database');
    const sent: { command: string; args?: InvokeArgs }[] = [];
    bridge.setInvokeTransport((command, args) => {
      sent.push({ command, args });
      return database.bridge.invoke(command, args);
    });

    await Promise.all([fresh.selectRows('SELECT 1'), fresh.selectRows('SELECT 2'), fresh.executeSql('SELECT 3')]);
    await fresh.selectRows('SELECT 4');

    const loads = sent.filter((message) => message.command === 'plugin:sql|load');
    expect(loads).toEqual(Array(3).fill({ command: 'plugin:sql|load', args: { db: 'sqlite:brellin.db' } }));
    // values go out even when the caller gives none
    const statements = sent.filter((message) => message.command !== 'plugin:sql|load').map((message) => message.args);
    const byQuery = (args?: InvokeArgs) => String((args as { query: string }).query);
    expect(statements.sort((a, b) => byQuery(a).localeCompare(byQuery(b)))).toEqual(
      ['SELECT 1', 'SELECT 2', 'SELECT 3', 'SELECT 4'].map((query) => ({ db: 'sqlite:brellin.db', query, values: [] })),
    );
  });
});
