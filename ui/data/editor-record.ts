import { useRef } from 'react';
import { useHoldsInput } from './input-on-screen';

/** The parts of a cached query's result that an editor's load is judged by. */
export interface RecordQuery<Data> {
  data: Data | undefined;
  error: unknown;
  isError: boolean;
  isSuccess: boolean;
  /** A read is under way, the first or a refresh of a cached answer. */
  isFetching: boolean;
}

/**
 * What an editor shows for the stored record it edits:
 * - "loading" until the first read has answered: the form with its start values, saving disabled; a
 *   cached answer that is being read again (stale, or marked so by a change made elsewhere, such as
 *   a quote converted meanwhile) is out of date, so the fresh answer is awaited;
 * - "loaded" from the first answer that holds the record, for good: `record` stays that first
 *   record, so the form is filled once, and a later re-read (window focus, invalidation) that fails
 *   or answers nothing never takes the form or the user's typing away;
 * - "missing" only when a read answered with no record before one had arrived: "… not found";
 * - "failed" when the read failed (after the cache's retry) before a record had arrived: no form.
 * Only "loaded" may be saved, and a loaded editor holds input (see `useHoldsInput`).
 */
export type EditorRecord<Record> =
  | { status: 'loading' }
  | { status: 'loaded'; record: Record }
  | { status: 'missing' }
  | { status: 'failed'; error: unknown };

/**
 * Every record editor reads its record through this, with the record's id (another id starts
 * afresh), its cached query, and `pick`, which takes the record out of the query's answer (null or
 * undefined when the answer holds none).
 */
export function useEditorRecord<Data, Record>(
  id: string,
  query: RecordQuery<Data>,
  pick: (data: Data) => Record | null | undefined,
): EditorRecord<Record> {
  const first = useRef<{ id: string; record: Record } | null>(null);
  if (first.current?.id !== id) {
    const settled = query.isSuccess && !query.isFetching && query.data !== undefined;
    const record = settled ? pick(query.data!) : undefined;
    first.current = record === undefined || record === null ? null : { id, record };
  }
  const record = editorRecord(first.current, query);
  useHoldsInput(record.status === 'loaded');
  return record;
}

function editorRecord<Record>(loaded: { record: Record } | null, query: RecordQuery<unknown>): EditorRecord<Record> {
  if (loaded) return { status: 'loaded', record: loaded.record };
  if (query.isFetching) return { status: 'loading' };
  if (query.isError) return { status: 'failed', error: query.error };
  if (query.isSuccess) return { status: 'missing' };
  return { status: 'loading' };
}
