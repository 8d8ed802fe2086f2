import { rmSync, writeFileSync } from 'node:fs';
import { expect, test } from 'vitest';
import { setInvokeTransport } from './bridge';
import { selectRows } from './database';
import { useRealDatabase } from '@/test/sql-bridge';

// A plain file where the configuration directory belongs makes the first load fail.
const database = useRealDatabase((configHome) => writeFileSync(configHome, 'not a directory'));

test('a failed first load stores no handle, so the next call loads again', async () => {
  let loads = 0;
  setInvokeTransport((command, args) => {
    if (command === 'plugin:sql|load') loads += 1;
    return database.bridge.invoke(command, args);
  });

  const failure = await selectRows('SELECT 1 AS one').catch((error: unknown) => error);
  expect(typeof failure).toBe('string');
  expect(loads).toBe(1);

  rmSync(database.configHome);
  expect(await selectRows('SELECT 1 AS one')).toEqual([{ one: 1 }]);
  expect(await selectRows('SELECT 2 AS two')).toEqual([{ two: 2 }]);
  expect(loads).toBe(2);
});
