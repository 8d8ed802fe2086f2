import { QueryClient } from '@tanstack/react-query';

// The database is local: nothing may wait for a network that the application never uses.
export const queryClient = new QueryClient({
  defaultOptions: {
    queries: { staleTime: 30_000, retry: 1, networkMode: 'always' },
    mutations: { networkMode: 'always' },
  },
});
