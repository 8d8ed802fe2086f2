import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { CategoryDot } from '@/components/category-dot';
import { ListRow, ListTextCell } from '@/components/list-row';
import { useDefaultCurrency } from '@/data/business-profile';
import { capitalised } from '@/data/capitalised';
import { formatCurrency } from '@/data/money';
import { useListState } from '@/shell/list-state';
import { useExpenses, type ExpenseListRow } from './expense-data';
import { PurchasingList, purchasingRowClassName } from './purchasing-list';
import { expenseStatusTabs, expenseStatusVariant, type ExpenseStatusFilter } from './purchasing-status';

// The three free-text columns share what the others leave, in these proportions.
const columns = [
  { label: 'Date', className: 'w-28' },
  { label: 'Vendor', className: 'w-[35%]' },
  { label: 'Category', className: 'w-[30%]' },
  { label: 'Reference', className: 'w-[35%]' },
  { label: 'Status', className: 'w-24' },
  { label: 'Amount', className: 'w-32 text-right' },
  { label: 'VAT', className: 'w-28 text-right' },
];

export function ExpenseListPage() {
  const navigate = useNavigate();
  const state = useListState<ExpenseStatusFilter>('all');
  const query = useExpenses(state.tab, state.pagination.page, state.pagination.pageSize, state.search);
  // Expenses carry no currency of their own.
  const currency = useDefaultCurrency();
  return (
    <PurchasingList
      slot="expense-list"
      state={state}
      query={query}
      searchLabel="Search expenses"
      tabs={expenseStatusTabs}
      newLabel="New Expense"
      columns={columns}
      emptyText="No expenses found"
      renderRow={(row: ExpenseListRow) => (
        <ListRow
          key={row.id}
          data-slot="expense-row"
          className={purchasingRowClassName}
          onOpen={() => navigate(`/expenses/${row.id}`)}
        >
          <td className="whitespace-nowrap px-3 py-2 text-muted-foreground">{row.date}</td>
          <ListTextCell className="px-3 py-2 font-medium" text={row.vendor_name} placeholder="—" />
          <ListTextCell
            className="px-3 py-2 text-muted-foreground"
            text={row.category_name}
            placeholder="—"
            lead={<CategoryDot color={row.category_color} className="mr-1.5" />}
          />
          <ListTextCell className="px-3 py-2 text-muted-foreground" text={row.reference} />
          <td className="px-3 py-2">
            <Badge variant={expenseStatusVariant(row.status)} className="text-[10px]">
              {capitalised(row.status)}
            </Badge>
          </td>
          <td className="whitespace-nowrap px-3 py-2 text-right font-medium tabular-nums">
            {formatCurrency(row.amount, currency)}
          </td>
          <td className="whitespace-nowrap px-3 py-2 text-right text-muted-foreground tabular-nums">
            {formatCurrency(row.tax_amount, currency)}
          </td>
        </ListRow>
      )}
    />
  );
}
