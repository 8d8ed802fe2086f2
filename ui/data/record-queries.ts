import { useQuery, type QueryKey } from '@tanstack/react-query';
import { useInvalidatingMutation } from './invalidate';
import type { PagedResult } from './list-query';
import { useReadById } from './read-by-id';

/** Which page of a list to read and its search, besides the list's one filter (role, status or type). */
export interface ListPage {
  page: number;
  pageSize: number;
  search?: string;
}

/** The cached read of one list, keyed by its plural name, then filter, page, page size and search. */
export function listQueries<Filter extends string, Row>(
  plural: string,
  list: (filter: Filter, page: ListPage) => Promise<PagedResult<Row>>,
) {
  const listKey = (filter: Filter, page: number, pageSize: number, search: string | undefined) =>
    [plural, filter, page, pageSize, search] as const;
  return {
    listKey,
    useList: (filter: Filter, page: number, pageSize: number, search: string | undefined) =>
      useQuery({
        queryKey: listKey(filter, page, pageSize, search),
        queryFn: () => list(filter, { page, pageSize, search }),
      }),
  };
}

/** How one kind of record is listed, read, created and updated. */
export interface RecordAccess<Filter extends string, Row, Stored, New, Changes> {
  /** "contacts": the lists' keys start with it. */
  plural: string;
  /** "contact": the one record's key, with its id. */
  singular: string;
  list(filter: Filter, page: ListPage): Promise<PagedResult<Row>>;
  get(id: string): Promise<Stored>;
  create(values: New): Promise<string>;
  update(id: string, changes: Changes): Promise<void>;
  /** The pickers' options: every save changes what they offer. */
  optionsKey: QueryKey;
}

/**
 * The cached reads of one kind of record and the saves that mark them stale: a create the lists and
 * the options, an update those and the record itself. The record's read runs only once there is an id.
 */
export function recordQueries<Filter extends string, Row, Stored, New, Changes>(
  access: RecordAccess<Filter, Row, Stored, New, Changes>,
) {
  const { listKey, useList } = listQueries(access.plural, access.list);
  const recordKey = (id: string) => [access.singular, id] as const;
  return {
    listKey,
    recordKey,
    useList,
    useRecord: (id: string | undefined) => useReadById(recordKey, access.get, id),
    useCreate: () => useInvalidatingMutation(access.create, () => [[access.plural], access.optionsKey]),
    useUpdate: () =>
      useInvalidatingMutation(
        ({ id, data }: { id: string; data: Changes }) => access.update(id, data),
        (_nothing, { id }) => [[access.plural], access.optionsKey, recordKey(id)],
      ),
  };
}
