import { QueryClient } from '@tanstack/react-query';
import { afterEach, expect, test } from 'vitest';
import { currentDatabaseFailure, forgetDatabaseFailure } from '@/data/database-failure';
import { screenQueryCache } from './query-client';

afterEach(forgetDatabaseFailure);

const missingColumn = 'error returned from database: (code: 1) no such column: number';
const locked = 'error returned from database: (code: 5) database is locked';

// Only a read's last failure counts, and only one that says what is wrong with the file.
test.each([
  { what: 'a missing column on both tries', answers: [missingColumn, missingColumn], noted: missingColumn },
  { what: 'a lock that the retry gets past', answers: [locked, 'rows'], noted: null },
  { what: 'a lock on both tries', answers: [locked, locked], noted: null },
  { what: 'a failure that the retry gets past', answers: [missingColumn, 'rows'], noted: null },
])('a first read failing with $what notes $noted', async ({ answers, noted }) => {
  const client = new QueryClient({
    queryCache: screenQueryCache(),
    defaultOptions: { queries: { retry: 1, retryDelay: 0 } },
  });
  const left = [...answers];
  const read = async () => {
    const answer = left.shift();
    if (answer !== 'rows') throw answer;
    return [];
  };
  await client.fetchQuery({ queryKey: ['invoices'], queryFn: read }).catch(() => undefined);
  expect(left).toEqual([]);
  expect(currentDatabaseFailure()?.error ?? null).toBe(noted);
});
