import { useState } from 'react';

/**
 * The first record a query delivered. A form is built once from it; a later re-read that fails,
 * answers something else or answers nothing never replaces it, so what the user typed survives.
 * Undefined until a record has loaded, so nothing can be saved over a record that never arrived.
 */
export function useFirstLoaded<Record>(data: Record | null | undefined): Record | undefined {
  const [first, setFirst] = useState<Record | undefined>(data ?? undefined);
  if (first === undefined && data) {
    setFirst(data);
    return data;
  }
  return first;
}
