import { useQuery } from '@tanstack/react-query';
import { selectFirstRow } from '@/data/database';
import { defaultTaxRateKey } from '@/data/query-keys';

export const fallbackTaxRate = 15;

/** The business profile's default tax rate; 15 without a profile row or value. */
export async function getDefaultTaxRate(): Promise<number> {
  const row = await selectFirstRow<{ default_tax_rate: number | null }>(
    'SELECT default_tax_rate FROM business_profile LIMIT 1',
  );
  return row?.default_tax_rate ?? fallbackTaxRate;
}

/** Read only while `enabled` (the editor creates a product); 15 until it has answered. */
export function useDefaultTaxRate(enabled: boolean): number {
  const { data } = useQuery({ queryKey: defaultTaxRateKey, queryFn: getDefaultTaxRate, enabled });
  return enabled ? (data ?? fallbackTaxRate) : fallbackTaxRate;
}
