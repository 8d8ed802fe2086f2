import { useQuery } from '@tanstack/react-query';
import type { PagedResult } from '@/data/list-query';
import { nextNumberKey as proposalKey } from '@/data/query-keys';
import { useReadById } from '@/data/read-by-id';
import { listQueries } from '@/data/record-queries';

export interface DocumentReads<Filter extends string, Row, Detail, EditLoad, Proposal> {
  list(params: { status: Filter; page: number; pageSize: number; search?: string }): Promise<PagedResult<Row>>;
  detail(id: string): Promise<Detail>;
  edit(id: string): Promise<EditLoad>;
  nextNumber(): Promise<Proposal>;
}

/**
 * The cached reads of one kind of document and their keys: the list under its plural name ("quotes",
 * then status, page, page size and search), "<kind>-detail" and "<kind>-edit" with the id, and
 * "next-<kind>-number". The id reads run only when an id is given.
 */
export function documentQueries<Filter extends string, Row, Detail, EditLoad, Proposal>(
  names: { plural: 'invoices' | 'quotes'; singular: 'invoice' | 'quote' },
  reads: DocumentReads<Filter, Row, Detail, EditLoad, Proposal>,
) {
  const { useList } = listQueries(names.plural, (status: Filter, page) => reads.list({ status, ...page }));
  const detailKey = (id: string) => [`${names.singular}-detail`, id] as const;
  const editKey = (id: string) => [`${names.singular}-edit`, id] as const;
  const nextNumberKey = proposalKey(names.singular);
  return {
    detailKey,
    editKey,
    nextNumberKey,
    useList,
    useDetail: (id: string | undefined) => useReadById(detailKey, reads.detail, id),
    useEdit: (id: string | undefined) => useReadById(editKey, reads.edit, id),
    useNextNumber: (enabled: boolean) => useQuery({ queryKey: nextNumberKey, queryFn: reads.nextNumber, enabled }),
  };
}
