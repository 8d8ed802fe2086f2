// The user leaves the window and comes back: the query cache reads the stale results of mounted screens again.
import { focusManager, type QueryClient, type QueryKey } from '@tanstack/react-query';
import { act, waitFor } from '@testing-library/react';
import { expect } from 'vitest';

/** Comes back to the window and waits until the read under `queryKey` has settled as `status`. */
export async function returnToWindow(
  queryClient: QueryClient,
  queryKey: QueryKey,
  status: 'success' | 'error',
): Promise<void> {
  act(() => focusManager.setFocused(false));
  act(() => focusManager.setFocused(true));
  try {
    await waitFor(() => expect(queryClient.getQueryState(queryKey)?.status).toBe(status));
  } finally {
    focusManager.setFocused(undefined);
  }
}
