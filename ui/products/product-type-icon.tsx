import { productTypeIcons } from './product-types';

/** The type's glyph; nothing for "all" or a type outside the three. */
export function ProductTypeIcon({ type, className }: { type: string; className?: string }) {
  const Icon = productTypeIcons.get(type);
  return Icon ? <Icon data-icon={type} className={className} /> : null;
}
