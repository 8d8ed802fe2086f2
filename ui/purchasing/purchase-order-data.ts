import { useQuery } from '@tanstack/react-query';
import { selectFirstRow, selectRows } from '@/data/database';
import type { PurchaseOrderStatus } from '@/data/records';
import { sqlDocumentTotal } from '@/invoices/line-items';
import { pageLimitOffset, type ListQueryParams, type PagedResult } from '@/shell/paging';
import { listConditions } from './list-conditions';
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

export async function listPurchaseOrders(params: PurchaseOrderListParams): Promise<PagedResult<PurchaseOrderListRow>> {
  const { limit, offset } = pageLimitOffset(params);
  const conditions = listConditions('po.status', params.status, ['po.number', 'c.display_name'], params.search);
  const data = await selectRows<PurchaseOrderListRow>(
    'SELECT po.id, po.number, c.display_name as vendor_name, po.issue_date, po.expected_delivery_date, po.status, po.currency, ' +
      `${sqlDocumentTotal('purchase_order_id', 'po.id')} as total ` +
      `${fromClause}${conditions.sql} ORDER BY po.issue_date DESC LIMIT ? OFFSET ?`,
    [...conditions.params, limit, offset],
  );
  const count = await selectFirstRow<{ total: number }>(`SELECT COUNT(*) as total ${fromClause}${conditions.sql}`, conditions.params);
  return { data, total: count?.total ?? 0 };
}

export function usePurchaseOrders(status: PurchaseOrderStatusFilter, page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: ['purchase-orders', status, page, pageSize, search],
    queryFn: () => listPurchaseOrders({ status, page, pageSize, search }),
  });
}
