import { filterCondition, listConditions, searchCondition } from '@/data/list-conditions';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPageFirst } from '@/data/paged-select';
import { listQueries } from '@/data/record-queries';
import type { PurchaseOrderStatus } from '@/data/records';
import { sqlDocumentFigures } from '@/documents/lines/line-items';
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
  /** The order's total after its own discount. */
  total: number;
}

const purchaseOrderTotal = sqlDocumentFigures('purchase_order_id', 'po').total;

export function listPurchaseOrders(params: PurchaseOrderListParams): Promise<PagedResult<PurchaseOrderListRow>> {
  return selectPageFirst(
    {
      table: 'purchase_orders',
      alias: 'po',
      joins: 'LEFT JOIN contacts c ON c.id = po.vendor_id',
      conditionsUseJoins: Boolean(params.search),
      columns:
        'po.id, po.number, c.display_name as vendor_name, po.issue_date, po.expected_delivery_date, po.status, po.currency, ' +
        `${purchaseOrderTotal} as total`,
      orderBy: 'po.issue_date DESC',
      conditions: listConditions(
        filterCondition('po.status', params.status),
        searchCondition(['po.number', 'c.display_name'], params.search),
      ),
    },
    params,
  );
}

export const { useList: usePurchaseOrders } = listQueries(
  'purchase-orders',
  (status: PurchaseOrderStatusFilter, page) => listPurchaseOrders({ status, ...page }),
);
