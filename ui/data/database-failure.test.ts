import { afterEach, describe, expect, test } from 'vitest';
import {
  currentDatabaseFailure,
  forgetDatabaseFailure,
  noteLoadFailure,
  noteLoadSuccess,
  noteReadFailure,
} from './database-failure';

afterEach(forgetDatabaseFailure);

const malformed = 'error returned from database: (code: 11) database disk image is malformed';

describe('database failure', () => {
  test.each([
    { what: 'a damaged file', error: malformed, noted: true },
    {
      what: 'a damaged index',
      error: 'error returned from database: (code: 779) database disk image is malformed',
      noted: true,
    },
    {
      what: 'a file that is no database',
      error: 'error returned from database: (code: 26) file is not a database',
      noted: true,
    },
    {
      what: 'a missing table',
      error: 'error returned from database: (code: 1) no such table: app_settings',
      noted: true,
    },
    { what: 'a missing column', error: 'error returned from database: (code: 1) no such column: number', noted: true },
    {
      what: 'another error of the same code',
      error: 'error returned from database: (code: 1) near "FORM": syntax error',
      noted: false,
    },
    { what: 'a missing column named in some other text', error: 'no such column: number', noted: false },
    { what: 'a lock', error: 'error returned from database: (code: 5) database is locked', noted: false },
    {
      what: 'a code that only ends in 11',
      error: 'error returned from database: (code: 2067) UNIQUE constraint failed: x.y',
      noted: false,
    },
    { what: 'the words in some other text', error: 'database disk image is malformed', noted: false },
    { what: 'an error object', error: new Error(malformed), noted: false },
  ])('a read failing on $what is noted: $noted', ({ error, noted }) => {
    noteReadFailure(error);
    expect(currentDatabaseFailure()).toEqual(noted ? { cause: 'damaged', error } : null);
  });

  test('a load failure is noted with the native text and goes when a later load answers', () => {
    noteLoadFailure('error returned from database: (code: 5) database is locked');
    expect(currentDatabaseFailure()).toEqual({
      cause: 'load',
      error: 'error returned from database: (code: 5) database is locked',
    });
    noteLoadSuccess();
    expect(currentDatabaseFailure()).toBeNull();
  });

  test('a damaged file stays known whatever later loads answer', () => {
    noteReadFailure(malformed);
    noteLoadFailure('pool timed out while waiting for an open connection');
    noteLoadSuccess();
    expect(currentDatabaseFailure()).toEqual({ cause: 'damaged', error: malformed });
  });
});
