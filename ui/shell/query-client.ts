import { QueryCache, QueryClient } from '@tanstack/react-query';
import { noteReadFailure } from '@/data/database-failure';

/**
 * A read that finds the file damaged before it had anything to show puts the database failure in the
 * screen's place, or above a form that holds the user's input. A failed re-read leaves what is shown
 * alone: a form keeps its input.
 */
export function screenQueryCache(): QueryCache {
  return new QueryCache({
    onError: (error, query) => {
      if (query.state.data === undefined) noteReadFailure(error);
    },
  });
}

// The database is local: nothing may wait for a network that the application never uses.
export const queryClient = new QueryClient({
  queryCache: screenQueryCache(),
  defaultOptions: {
    queries: { staleTime: 30_000, retry: 1, networkMode: 'always' },
    mutations: { networkMode: 'always' },
  },
});
