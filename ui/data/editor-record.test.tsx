// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { useEditorRecord, type EditorRecord, type RecordQuery } from './editor-record';

interface Answer {
  row?: { name: string };
}

const pending: RecordQuery<Answer> = {
  data: undefined,
  error: null,
  isError: false,
  isSuccess: false,
  isFetching: true,
};
const answered = (name?: string): RecordQuery<Answer> => ({
  data: name === undefined ? {} : { row: { name } },
  error: null,
  isError: false,
  isSuccess: true,
  isFetching: false,
});
// A cached answer read again on mount, as after it was marked stale by a change elsewhere.
const refreshing = (cached: RecordQuery<Answer>): RecordQuery<Answer> => ({ ...cached, isFetching: true });
// As the query cache reports a failed read: the last answer, if any, stays beside the error.
const failed = (after?: RecordQuery<Answer>): RecordQuery<Answer> => ({
  data: after?.data,
  error: 'error returned from database: (code: 5) database is locked',
  isError: true,
  isSuccess: false,
  isFetching: false,
});

/** The status after each state of the query, in order, for one id. */
function statuses(states: RecordQuery<Answer>[]): EditorRecord<{ name: string }>[] {
  const { result, rerender } = renderHook(({ query }) => useEditorRecord('id-1', query, (data) => data.row), {
    initialProps: { query: states[0] },
  });
  return states.map((query, index) => {
    if (index > 0) rerender({ query });
    return result.current;
  });
}

const loaded = (name: string) => ({ status: 'loaded', record: { name } });
const lockedError = { status: 'failed', error: 'error returned from database: (code: 5) database is locked' };

describe('useEditorRecord', () => {
  test.each([
    {
      what: 'a first answer with the record',
      states: [pending, answered('Ann')],
      expected: [{ status: 'loading' }, loaded('Ann')],
    },
    {
      what: 'a first answer without a record',
      states: [pending, answered()],
      expected: [{ status: 'loading' }, { status: 'missing' }],
    },
    { what: 'a first read that fails', states: [pending, failed()], expected: [{ status: 'loading' }, lockedError] },
    {
      what: 'a re-read that fails after the record arrived',
      states: [answered('Ann'), failed(answered('Ann'))],
      expected: [loaded('Ann'), loaded('Ann')],
    },
    {
      what: 'a re-read that answers no record after the record arrived',
      states: [answered('Ann'), answered()],
      expected: [loaded('Ann'), loaded('Ann')],
    },
    {
      what: 'a re-read that answers another version of the record',
      states: [answered('Ann'), answered('Bea')],
      expected: [loaded('Ann'), loaded('Ann')],
    },
    {
      what: 'a cached answer that is being read again',
      states: [refreshing(answered('Ann')), answered('Bea')],
      expected: [{ status: 'loading' }, loaded('Bea')],
    },
    {
      what: 'a cached answer whose refresh fails',
      states: [refreshing(answered('Ann')), failed(answered('Ann'))],
      expected: [{ status: 'loading' }, lockedError],
    },
    {
      what: 'a cached "no record" that is being read again',
      states: [refreshing(answered()), answered('Ann')],
      expected: [{ status: 'loading' }, loaded('Ann')],
    },
    {
      what: 'a failed first read followed by a good one',
      states: [failed(), pending, answered('Ann')],
      expected: [lockedError, { status: 'loading' }, loaded('Ann')],
    },
  ])('$what', ({ states, expected }) => {
    expect(statuses(states)).toEqual(expected);
  });

  test('another id starts afresh and never shows the previous record', () => {
    const { result, rerender } = renderHook(({ id, query }) => useEditorRecord(id, query, (data: Answer) => data.row), {
      initialProps: { id: 'id-1', query: answered('Ann') },
    });
    expect(result.current).toEqual(loaded('Ann'));
    rerender({ id: 'id-2', query: pending });
    expect(result.current).toEqual({ status: 'loading' });
    rerender({ id: 'id-2', query: answered('Bea') });
    expect(result.current).toEqual(loaded('Bea'));
  });
});
