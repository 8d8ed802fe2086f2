// Large reads on the real program: the answers being built share one memory budget, and SQLite's
// own working memory has a bound for the whole process, so many at once are refused with a clear
// text instead of the kernel ending the program.

import { readFileSync, writeFileSync } from 'node:fs';

import { beforeAll, expect, test } from 'vitest';

import { hasEnded, useSession, type App } from './harness';

const session = useSession();
let app: App;

beforeAll(() => void (app = session.app));

// One randomblob answer alone took 2.3 GB before blobs travelled compactly; ten at once took 22 GB.
// Ten copies of 60 MB of zeros made text took 1.8 GB in SQLite alone before its memory had a bound.
// What the bounds allow: SQLite's 256 MiB, and one answer of at most 256 MiB of text that the budget
// lets through whole with WebKit's three copies of it, over the program's own couple of hundred MB.
const kMostResidentBytes = 2 * 2 ** 30;

/** The most memory the program has had resident so far (VmHWM). */
function peakResidentBytes(pid: number): number {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8')
    .split('\n')
    .find((entry) => entry.startsWith('VmHWM:'));
  return Number(/(\d+) kB/.exec(line ?? '')?.[1]) * 1024;
}

/** Starts the program's VmHWM again from what it has resident now, so that each case has its own. */
function restartPeakResident(pid: number): void {
  writeFileSync(`/proc/${pid}/clear_refs`, '5');
}

/**
 * Sends `count` reads of `query` with one value at once; each settles as its column b (a blob's
 * length, or the number itself) or the error text.
 */
function largeReads(count: number, query: string, value: number): Promise<Array<number | string>> {
  return app.driver.executeAsyncScript<Array<number | string>>(
    `
    const [count, query, value, done] = arguments;
    const read = () => window.__QUORVEX_IPC__.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', query, values: [value] });
    Promise.allSettled(Array.from({ length: count }, () => read().then((rows) => rows[0].b.length ?? rows[0].b)))
      .then((all) => done(all.map((outcome) => outcome.status === 'fulfilled' ? outcome.value : String(outcome.reason))));
  `,
    count,
    query,
    value,
  );
}

// The reads all in SQLite come first: the program keeps part of what the blob answers took resident.
test.each([
  {
    // The zeros are made as 60 MB of text that replace() copies whole into 120 MB; length() stops
    // at the first zero.
    what: '60 MB of zeros replaced, all in SQLite',
    query: "SELECT length(replace(zeroblob(?), x'00', 'ab')) AS b",
    value: 60_000_000,
    answer: 0,
    refused: ['error returned from database: (code: 7) out of memory'],
    // All may start at once and each fail on its copy.
    firstAnswers: false,
  },
  {
    what: 'a 60 MB blob, each answer held until the page has it',
    query: 'SELECT randomblob(?) AS b',
    value: 60_000_000,
    answer: 60_000_000,
    refused: [
      'the answers being built are larger than 512 MiB together; try again when other reads have finished',
      'error returned from database: (code: 7) out of memory',
    ],
    // The first to ask finds the budget free.
    firstAnswers: true,
  },
])(
  'ten reads of $what at once each answer or are refused, and the program stays within bounds',
  async ({ query, value, answer, refused, firstAnswers }) => {
    // Each answer is built, handed over and parsed by the page: far longer than the usual script.
    await app.driver.manage().setTimeouts({ script: 180_000 });
    const pid = app.programPid();
    restartPeakResident(pid);
    const outcomes = await largeReads(10, query, value);
    expect(outcomes).toHaveLength(10);
    for (const outcome of outcomes) expect([answer, ...refused]).toContain(outcome);
    if (firstAnswers) expect(outcomes).toContain(answer);

    // Everything was given back: alone, the same read answers, and so do the page's small ones.
    expect(await largeReads(1, query, value)).toEqual([answer]);
    expect(
      await app.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', query: 'SELECT 1 AS one', values: [] }),
    ).toEqual({ ok: true, value: [{ one: 1 }] });

    expect(hasEnded(pid)).toBe(false);
    expect(peakResidentBytes(pid)).toBeLessThan(kMostResidentBytes);
  },
  300_000,
);
