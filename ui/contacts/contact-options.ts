import { useQuery } from '@tanstack/react-query';
import { selectRows, type SqlValue } from '@/data/database';
import type { Contact, ContactRole } from '@/data/records';
import { contactOptionsQueryKey } from './contact-data';

export type ContactOption = Pick<Contact, 'id' | 'display_name' | 'company_name' | 'email'>;

/** Every active contact of the role (or "both"); unpaged, for the pickers. */
export function listContactOptions(role?: ContactRole): Promise<ContactOption[]> {
  let sql = 'SELECT id, display_name, company_name, email FROM contacts c WHERE is_archived = 0';
  const params: SqlValue[] = [];
  if (role) {
    sql += " AND (role = ? OR role = 'both')";
    params.push(role);
  }
  return selectRows<ContactOption>(`${sql} ORDER BY display_name COLLATE NOCASE`, params);
}

// The contact saves invalidate every key under this prefix.
export function contactOptionsKey(role?: ContactRole) {
  return [contactOptionsQueryKey, role] as const;
}

export function useContactOptions(role?: ContactRole) {
  return useQuery({ queryKey: contactOptionsKey(role), queryFn: () => listContactOptions(role) });
}
