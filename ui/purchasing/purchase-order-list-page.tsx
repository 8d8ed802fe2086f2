import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { ListRow, ListTextCell } from '@/components/list-row';
import { capitalised } from '@/data/capitalised';
import { formatCurrency } from '@/data/money';
import { useListState } from '@/shell/list-state';
import { usePurchaseOrders, type PurchaseOrderListRow } from './purchase-order-data';
import { PurchasingList, purchasingRowClassName } from './purchasing-list';
import {
  purchaseOrderStatusTabs,
  purchaseOrderStatusVariant,
  type PurchaseOrderStatusFilter,
} from './purchasing-status';

const columns = [
  { label: 'Number', className: 'w-28' },
  { label: 'Vendor' },
  { label: 'Issued', className: 'w-28' },
  { label: 'Expected', className: 'w-28' },
  { label: 'Status', className: 'w-24' },
  { label: 'Total', className: 'w-32 text-right' },
];

export function PurchaseOrderListPage() {
  const navigate = useNavigate();
  const state = useListState<PurchaseOrderStatusFilter>('all');
  const query = usePurchaseOrders(state.tab, state.pagination.page, state.pagination.pageSize, state.search);
  return (
    <PurchasingList
      slot="purchase-order-list"
      state={state}
      query={query}
      searchLabel="Search purchase orders"
      tabs={purchaseOrderStatusTabs}
      newLabel="New PO"
      columns={columns}
      emptyText="No purchase orders found"
      renderRow={(row: PurchaseOrderListRow) => (
        <ListRow
          key={row.id}
          data-slot="purchase-order-row"
          className={purchasingRowClassName}
          onOpen={() => navigate(`/purchase-orders/${row.id}`)}
        >
          <ListTextCell bounded className="px-3 py-2 font-mono font-semibold" text={row.number} />
          <ListTextCell className="px-3 py-2 font-medium" text={row.vendor_name} />
          <td className="whitespace-nowrap px-3 py-2 text-muted-foreground">{row.issue_date}</td>
          <td className="whitespace-nowrap px-3 py-2 text-muted-foreground">{row.expected_delivery_date ?? '—'}</td>
          <td className="px-3 py-2">
            <Badge variant={purchaseOrderStatusVariant(row.status)} className="text-[10px]">
              {capitalised(row.status)}
            </Badge>
          </td>
          <td className="whitespace-nowrap px-3 py-2 text-right font-medium tabular-nums">
            {formatCurrency(row.total, row.currency)}
          </td>
        </ListRow>
      )}
    />
  );
}
