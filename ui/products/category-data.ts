import { useQuery } from '@tanstack/react-query';
import { selectRows } from '@/data/database';
import type { Category } from '@/data/records';

export type CategoryOption = Pick<Category, 'id' | 'name' | 'color_hex' | 'type'>;

// Income rows restart their sort order at 1, so income and expense rows interleave.
const activeInOrder = 'FROM categories WHERE is_archived = 0 ORDER BY sort_order, name COLLATE NOCASE';

/** Every active category, expense, income and "both" alike. */
export function listCategories(): Promise<Category[]> {
  return selectRows<Category>(`SELECT * ${activeInOrder}`);
}

export function listCategoryOptions(): Promise<CategoryOption[]> {
  return selectRows<CategoryOption>(`SELECT id, name, color_hex, type ${activeInOrder}`);
}

// No screen writes categories, so neither key is ever invalidated; the data reset clears the cache.
export function useCategories() {
  return useQuery({ queryKey: ['categories'], queryFn: listCategories });
}

export function useCategoryOptions() {
  return useQuery({ queryKey: ['category-options'], queryFn: listCategoryOptions, staleTime: 300_000 });
}
