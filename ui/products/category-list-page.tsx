import { Badge } from '@/components/badge';
import { Card } from '@/components/card';
import { CategoryDot } from '@/components/category-dot';
import { ListTextCell } from '@/components/list-row';
import { ListTableBody, ListTableHeader } from '@/components/list-table';
import { mergeClassNames } from '@/components/merge-class-names';
import type { Category } from '@/data/records';
import { useCategories } from './category-data';

// A Map, so that a stored type such as "constructor" gets no colours of an object's prototype.
export const categoryTypeClasses: ReadonlyMap<string, string> = new Map([
  ['expense', 'bg-orange-100 text-orange-800 dark:bg-orange-900 dark:text-orange-200'],
  ['income', 'bg-green-100 text-green-800 dark:bg-green-900 dark:text-green-200'],
  ['both', 'bg-blue-100 text-blue-800 dark:bg-blue-900 dark:text-blue-200'],
]);

const columns = [
  { label: 'Name' },
  { label: 'Type', className: 'w-24' },
  { label: 'System', className: 'w-24' },
  { label: 'Order', className: 'w-20 text-right' },
];

export function categoryCountLine(count: number): string {
  return `${count} ${count === 1 ? 'category' : 'categories'} · System categories are read-only`;
}

/** The seeded categories, read-only: nothing here adds, changes or removes one. */
export function CategoryListPage() {
  const { data, isPending } = useCategories();
  const rows = data ?? [];
  return (
    <div data-slot="category-list-page" className="flex flex-col gap-4">
      <p data-slot="category-count" className="text-sm text-muted-foreground">
        {categoryCountLine(rows.length)}
      </p>
      <Card className="gap-0 overflow-hidden py-0">
        <table className="w-full text-sm">
          <ListTableHeader
            columns={columns}
            className="border-b bg-muted/50 text-[11px] uppercase tracking-wider text-muted-foreground"
            titleClassName="px-4 py-2 font-medium"
          />
          <ListTableBody
            loading={isPending}
            rows={rows.map((category) => (
              <CategoryRow key={category.id} category={category} />
            ))}
            emptyText="No categories found"
            columnCount={columns.length}
            messageClassName="px-4"
          />
        </table>
      </Card>
    </div>
  );
}

function CategoryRow({ category }: { category: Category }) {
  return (
    <tr data-slot="category-row" className="border-b last:border-b-0">
      <ListTextCell
        className="px-4 py-2"
        text={category.name}
        lead={<CategoryDot color={category.color_hex} className="mr-2 size-3" />}
      />
      <td className="px-4 py-2">
        <span
          data-slot="category-type"
          className={mergeClassNames(
            'rounded px-1.5 py-0.5 text-xs font-medium lowercase',
            categoryTypeClasses.get(category.type),
          )}
        >
          {category.type}
        </span>
      </td>
      <td className="px-4 py-2">
        {category.is_system ? <Badge variant="secondary">System</Badge> : <Badge variant="outline">Custom</Badge>}
      </td>
      <td className="px-4 py-2 text-right tabular-nums text-muted-foreground">{category.sort_order}</td>
    </tr>
  );
}
