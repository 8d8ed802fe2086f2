import { ListTable, ListTableHeader } from '@/components/list-table';
import { formatCurrency } from '@/data/money';
import { lineGrossAmount, type EditableLineItem } from '@/documents/lines/line-items';
import { formatPlainNumber } from '@/documents/lines/pdf-format';

const columns = [
  { label: 'Description', className: 'text-left' },
  { label: 'Qty', className: 'w-16' },
  { label: 'Unit Price', className: 'w-24' },
  { label: 'Amount', className: 'w-28' },
  { label: 'Disc%', className: 'w-14' },
  { label: 'Tax%', className: 'w-14' },
  { label: 'Total', className: 'w-28' },
];

// A quantity with its unit, an amount or a rate reads only whole, on one line.
const figureCell = 'whitespace-nowrap px-3 py-2 text-right tabular-nums';

function percentCell(value: number) {
  return value > 0 ? `${formatPlainNumber(value)}%` : <span className="text-muted-foreground">—</span>;
}

/** A document's lines, read-only, in their stored order, as its detail screen shows them. */
export function DocumentLinesTable({ items, currency }: { items: readonly EditableLineItem[]; currency: string }) {
  return (
    <ListTable data-slot="document-lines">
      <ListTableHeader
        columns={columns}
        className="bg-muted"
        titleClassName="px-3 py-2 text-right text-[10px] font-semibold uppercase text-muted-foreground"
      />
      <tbody>
        {items.map((item) => (
          <tr key={item._key} data-slot="document-line" className="border-b even:bg-muted/30">
            <td className="px-3 py-2">{item.item_description}</td>
            <td className={figureCell}>
              {item.unit ? `${formatPlainNumber(item.quantity)} ${item.unit}` : formatPlainNumber(item.quantity)}
            </td>
            <td className={figureCell}>{formatCurrency(item.unit_price, currency)}</td>
            <td className={figureCell}>{formatCurrency(item.quantity * item.unit_price, currency)}</td>
            <td className={figureCell}>{percentCell(item.discount_percent)}</td>
            <td className={figureCell}>{percentCell(item.tax_rate)}</td>
            <td className={`${figureCell} font-medium`}>{formatCurrency(lineGrossAmount(item), currency)}</td>
          </tr>
        ))}
      </tbody>
    </ListTable>
  );
}
