import { useQuery } from '@tanstack/react-query';
import { selectRows } from './database';
import { listConditions } from './list-conditions';
import type { Contact, ContactRole } from './records';

export type ContactOption = Pick<Contact, 'id' | 'display_name' | 'company_name' | 'email'>;

/** Every active contact of the role (or "both"); unpaged, for the pickers. */
export function listContactOptions(role?: ContactRole): Promise<ContactOption[]> {
  const conditions = listConditions(
    { sql: 'is_archived = 0' },
    role ? { sql: "(role = ? OR role = 'both')", params: [role] } : undefined,
  );
  return selectRows<ContactOption>(
    `SELECT id, display_name, company_name, email FROM contacts c${conditions.sql} ORDER BY display_name COLLATE NOCASE`,
    conditions.params,
  );
}

// The contact saves invalidate every key under this prefix.
export const contactOptionsQueryKey = 'contact-options';

export function contactOptionsKey(role?: ContactRole) {
  return [contactOptionsQueryKey, role] as const;
}

export function useContactOptions(role?: ContactRole) {
  return useQuery({ queryKey: contactOptionsKey(role), queryFn: () => listContactOptions(role) });
}
