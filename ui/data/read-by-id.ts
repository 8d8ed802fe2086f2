import { useQuery, type QueryKey } from '@tanstack/react-query';

/** The cached read of one record; it runs only once there is an id (a new record's screen has none). */
export function useReadById<Data>(
  key: (id: string) => QueryKey,
  read: (id: string) => Promise<Data>,
  id: string | undefined,
) {
  return useQuery({ queryKey: key(id ?? ''), queryFn: () => read(id!), enabled: Boolean(id) });
}
