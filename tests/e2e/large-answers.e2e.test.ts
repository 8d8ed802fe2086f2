// Large reads on the real program: the answers being built share one memory budget, so many at
// once are refused with a clear text instead of the kernel ending the program.

import { readFileSync } from 'node:fs';

import { beforeAll, expect, test } from 'vitest';

import { hasEnded, useSession, type App } from './harness';

const session = useSession();
let app: App;

beforeAll(() => void (app = session.app));

const kBlobBytes = 60_000_000;
const refused = 'the answers being built are larger than 512 MiB together; try again when other reads have finished';
// One such answer alone took 2.3 GB before blobs travelled compactly; ten at once took 22 GB.
const kMostResidentBytes = 1.5 * 2 ** 30;

/** The most memory the program has had resident so far (VmHWM). */
function peakResidentBytes(pid: number): number {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8')
    .split('\n')
    .find((entry) => entry.startsWith('VmHWM:'));
  return Number(/(\d+) kB/.exec(line ?? '')?.[1]) * 1024;
}

/** Sends `count` reads of one large blob at once; each settles as the blob's length or the error text. */
function largeReads(count: number): Promise<Array<number | string>> {
  return app.driver.executeAsyncScript<Array<number | string>>(
    `
    const [count, bytes, done] = arguments;
    const read = () => window.__QUORVEX_IPC__.invoke('plugin:sql|select',
      { db: 'sqlite:brellin.db', query: 'SELECT randomblob(?) AS b', values: [bytes] });
    Promise.allSettled(Array.from({ length: count }, () => read().then((rows) => rows[0].b.length)))
      .then((all) => done(all.map((outcome) => outcome.status === 'fulfilled' ? outcome.value : String(outcome.reason))));
  `,
    count,
    kBlobBytes,
  );
}

test('ten reads of a 60 MB blob at once each answer or are refused, and the program stays within bounds', async () => {
  // Each answer is built, handed over and parsed by the page: far longer than the usual script.
  await app.driver.manage().setTimeouts({ script: 180_000 });
  const outcomes = await largeReads(10);
  expect(outcomes).toHaveLength(10);
  for (const outcome of outcomes) expect([kBlobBytes, refused]).toContain(outcome);
  expect(outcomes).toContain(kBlobBytes); // the first to ask finds the budget free

  // Everything was given back: alone, the same read answers, and so do the page's small ones.
  expect(await largeReads(1)).toEqual([kBlobBytes]);
  expect(
    await app.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', query: 'SELECT 1 AS one', values: [] }),
  ).toEqual({ ok: true, value: [{ one: 1 }] });

  const pid = app.programPid();
  expect(hasEnded(pid)).toBe(false);
  expect(peakResidentBytes(pid)).toBeLessThan(kMostResidentBytes);
}, 300_000);
