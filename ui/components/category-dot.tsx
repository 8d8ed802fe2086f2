import { mergeClassNames } from '@/components/merge-class-names';

/** A round swatch of a category's colour; nothing when the colour is empty. */
export function CategoryDot({ color, className }: { color: string | null | undefined; className?: string }) {
  if (!color) return null;
  return (
    <span
      data-slot="category-dot"
      aria-hidden
      className={mergeClassNames('inline-block size-2 shrink-0 rounded-full', className)}
      style={{ backgroundColor: color }}
    />
  );
}
