import { useQuery } from '@tanstack/react-query';
import type { PurchaseOrderStatus } from '@/data/records';
import { selectPagedList } from '@/data/paged-select';
import { sqlDocumentTotal } from '@/documents/line-items';
import type { ListQueryParams, PagedResult } from '@/shell/paging';
import { listConditions } from './paged-list';
import type { PurchaseOrderStatusFilter } from './purchasing-status';

export type PurchaseOrderListParams = ListQueryParams<{ status: PurchaseOrderStatusFilter }>;

export interface PurchaseOrderListRow {
  id: string;
  number: string;
  vendor_name: string | null;
  issue_date: string;
  expected_delivery_date: string | null;
  status: PurchaseOrderStatus;
  currency: string;
  /** The lines' gross amounts; the order's own discount does not enter it. */
  total: number;
}

const fromClause = 'FROM purchase_orders po LEFT JOIN contacts c ON c.id = po.vendor_id';

export function listPurchaseOrders(params: PurchaseOrderListParams): Promise<PagedResult<PurchaseOrderListRow>> {
  return selectPagedList(
    {
      select:
        'SELECT po.id, po.number, c.display_name as vendor_name, po.issue_date, po.expected_delivery_date, po.status, po.currency, ' +
        `${sqlDocumentTotal('purchase_order_id', 'po.id')} as total ${fromClause}`,
      countFrom: fromClause,
      orderBy: 'po.issue_date DESC',
      conditions: listConditions('po.status', params.status, ['po.number', 'c.display_name'], params.search),
    },
    params,
  );
}

export function usePurchaseOrders(status: PurchaseOrderStatusFilter, page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: ['purchase-orders', status, page, pageSize, search],
    queryFn: () => listPurchaseOrders({ status, page, pageSize, search }),
  });
}
