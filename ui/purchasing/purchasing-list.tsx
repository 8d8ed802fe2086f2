import { PlusIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '@/components/button';
import type { ListTableColumn } from '@/components/list-table';
import { capitalised } from '@/data/capitalised';
import type { PagedResult } from '@/data/list-query';
import type { ListState } from '@/shell/list-state';
import { TabbedList } from '@/shell/tabbed-list';

// Rows highlight in the muted colour, and the last one has no rule under it.
export const purchasingRowClassName = 'last:border-b-0 hover:bg-muted/60';

export interface PurchasingListProps<Filter extends string, Row> {
  slot: string;
  state: ListState<Filter>;
  query: { data?: PagedResult<Row>; isPending: boolean };
  searchLabel: string;
  tabs: readonly Filter[];
  newLabel: string;
  columns: readonly ListTableColumn[];
  emptyText: string;
  renderRow(row: Row): ReactNode;
}

/** The frame both purchasing lists share: denser text, and a new button that stays disabled. */
export function PurchasingList<Filter extends string, Row>({ newLabel, ...props }: PurchasingListProps<Filter, Row>) {
  return (
    <TabbedList
      {...props}
      tabLabel={capitalised}
      newButton={
        <Button size="sm" disabled>
          <PlusIcon />
          {newLabel}
        </Button>
      }
      tableClassName="text-xs"
      titleClassName="tracking-wide"
    />
  );
}
