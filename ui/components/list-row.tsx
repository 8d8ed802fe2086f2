import type { ComponentProps, ReactNode } from 'react';
import { mergeClassNames } from './merge-class-names';

export type ListRowProps = Omit<ComponentProps<'tr'>, 'onClick' | 'onKeyDown'> & { onOpen(): void };

/** A list table's row that opens its record on a click or on Enter; every second row is shaded. */
export function ListRow({ onOpen, className, ...props }: ListRowProps) {
  return (
    <tr
      tabIndex={0}
      className={mergeClassNames('cursor-pointer border-b even:bg-muted/30 hover:bg-accent/50', className)}
      onClick={onOpen}
      onKeyDown={(event) => event.key === 'Enter' && onOpen()}
      {...props}
    />
  );
}

export interface ListTextCellProps extends Omit<ComponentProps<'td'>, 'title' | 'children'> {
  /** The whole text: what the cell shows, and its title. */
  text: string | null | undefined;
  /** Shown, without a title, when there is no text. */
  placeholder?: string;
  /** Drawn before the text and never cut, such as an icon or a colour dot. */
  lead?: ReactNode;
  /**
   * For a short text such as a number or a phone number: the cell is as wide as its text up to
   * 12rem, instead of taking a share of what the other columns leave.
   */
  bounded?: boolean;
}

/**
 * A cell of free text, such as a name or an e-mail address: one line that ends in an ellipsis when
 * the column is too narrow, with the whole text as the cell's title. With no width of its own the
 * cell takes a share of what the other columns leave, however long its text.
 */
export function ListTextCell({ text, placeholder, lead, bounded, className, ...props }: ListTextCellProps) {
  return (
    <td
      title={text || undefined}
      className={mergeClassNames(bounded ? 'whitespace-nowrap' : 'max-w-0', className)}
      {...props}
    >
      <span className={mergeClassNames('flex items-center', bounded && 'max-w-48')}>
        {text && lead}
        <span className="truncate">{text || placeholder}</span>
      </span>
    </td>
  );
}
