import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { executeSql, selectFirstRow } from './database';
import { useInvalidate } from './invalidate';
import { businessProfileQueryKey, profileDefaultsKeys } from './query-keys';
import type { BusinessProfile } from './records';

export const businessProfileId = 'business-profile-singleton';

// Every column from name to terms_and_conditions in table order, counters included, but not logo_path.
const insertedColumns = [
  'name',
  'legal_name',
  'registration_number',
  'tax_number',
  'phone',
  'email',
  'website',
  'address_line1',
  'address_line2',
  'city',
  'province',
  'postal_code',
  'country',
  'default_currency',
  'default_tax_rate',
  'payment_terms_days',
  'invoice_prefix',
  'invoice_next_number',
  'quote_prefix',
  'quote_next_number',
  'purchase_order_prefix',
  'purchase_order_next_number',
  'bank_name',
  'bank_account_number',
  'bank_branch_code',
  'bank_account_type',
  'invoice_footer_notes',
  'terms_and_conditions',
] as const satisfies readonly (keyof BusinessProfile)[];

// The counters are left out: only document numbering and the data reset move them.
const counterColumns: readonly string[] = ['invoice_next_number', 'quote_next_number', 'purchase_order_next_number'];
const updatedColumns = insertedColumns.filter((column) => !counterColumns.includes(column));

export function getBusinessProfile(): Promise<BusinessProfile | null> {
  return selectFirstRow<BusinessProfile>('SELECT * FROM business_profile WHERE id = ? LIMIT 1', [businessProfileId]);
}

/** Writes every value exactly as given, with no fallback. */
export async function saveBusinessProfile(profile: BusinessProfile): Promise<void> {
  const now = new Date().toISOString();
  const stored = await getBusinessProfile();
  if (stored) {
    await executeSql(
      `UPDATE business_profile SET ${updatedColumns.map((column) => `${column} = ?`).join(', ')}, updated_at = ? WHERE id = ?`,
      [...updatedColumns.map((column) => profile[column]), now, businessProfileId],
    );
    return;
  }
  const columns = ['id', ...insertedColumns, 'created_at', 'updated_at'];
  await executeSql(
    `INSERT INTO business_profile (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
    [businessProfileId, ...insertedColumns.map((column) => profile[column]), now, now],
  );
}

export function useBusinessProfile() {
  return useQuery({ queryKey: businessProfileQueryKey, queryFn: getBusinessProfile });
}

/** The currency of amounts that carry none of their own: the profile's, rand when it names none. */
export function useDefaultCurrency(): string {
  return useBusinessProfile().data?.default_currency || 'ZAR';
}

/**
 * The proposals that read the profile's defaults by statements of their own are dropped, not only
 * marked stale: a document begun next would otherwise start from the old answer (its first line at
 * the old tax rate) before the new one arrives.
 */
export function useSaveBusinessProfile() {
  const queryClient = useQueryClient();
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: saveBusinessProfile,
    onSuccess: () => {
      invalidate([businessProfileQueryKey]);
      for (const queryKey of profileDefaultsKeys) void queryClient.resetQueries({ queryKey });
    },
  });
}
