import type { CSSProperties } from 'react';
import { deduction, invoiceContent, type InvoiceContent } from '@/documents/pdf/document-content';
import { invoiceLabels } from '@/documents/pdf/document-labels';
import type { InvoiceTemplateProps } from '@/documents/pdf/document-template-props';
import { pdfBodyColor, pdfMutedColor } from '@/documents/pdf/pdf-palette';
import {
  previewBodyRow,
  previewDiscountRow,
  PreviewPageRow,
  PreviewSheet,
  PreviewTotalRow,
  ruleAbove,
  smallCaps,
  type PreviewColumn,
} from './preview-blocks';

const greyCell = '#6B7280';

const invoiceColumns: readonly PreviewColumn[] = [
  { head: 'Description', cell: 'description' },
  { head: 'Qty', cell: 'quantity', width: '10%' },
  { head: 'Rate', cell: 'rate', width: '18%' },
  { head: 'Tax', cell: 'tax', width: '8%', color: greyCell },
  { head: 'Disc', cell: 'discount', width: '8%', color: greyCell },
  { head: 'Amount', cell: 'amount', width: '18%' },
];

const banking = {
  block: { ...ruleAbove, padding: '7px 0' },
  label: { ...smallCaps, fontSize: '6pt', fontWeight: 700, marginBottom: 4 },
  row: { display: 'flex', flexWrap: 'wrap', columnGap: 20 },
  field: { display: 'flex', gap: 6, marginBottom: 2 },
  // At least as wide as the PDF's key column; a key never wraps.
  key: { fontSize: '7pt', color: pdfMutedColor, minWidth: 62, whiteSpace: 'nowrap' },
  value: { fontSize: '7pt', color: pdfBodyColor, fontWeight: 700 },
} satisfies Record<string, CSSProperties>;

function PreviewBanking({ fields }: { fields: InvoiceContent['banking'] }) {
  if (fields.length === 0) return null;
  return (
    <div data-slot="preview-banking" style={banking.block}>
      <div style={banking.label}>Banking Details</div>
      <div style={banking.row}>
        {fields.map((field) => (
          <div key={field.label} style={banking.field}>
            <span style={banking.key}>{field.label}</span>
            <span style={banking.value}>{field.value}</span>
          </div>
        ))}
      </div>
    </div>
  );
}

/** The invoice on screen as one sheet of paper, as "Download PDF" will save it. */
export function InvoicePreview(props: InvoiceTemplateProps) {
  const content = invoiceContent(props);
  const { totals, money } = content;
  const totalRows = (
    <>
      <PreviewTotalRow label="Subtotal" value={money(totals.subtotal)} style={previewBodyRow} />
      {totals.docDiscount !== 0 && (
        <>
          <PreviewTotalRow
            label={content.discountLabel}
            value={deduction(totals.docDiscount, '−', money)}
            style={previewDiscountRow}
          />
          <PreviewTotalRow label="Taxable Amount" value={money(totals.taxableAmount)} style={previewBodyRow} />
        </>
      )}
      <PreviewTotalRow label={content.vatLabel} value={money(totals.taxTotal)} style={previewBodyRow} />
    </>
  );
  const footer = (
    <>
      <PreviewBanking fields={content.banking} />
      <PreviewPageRow content={content} />
    </>
  );
  return (
    <PreviewSheet
      labels={invoiceLabels}
      template={props}
      content={content}
      columns={invoiceColumns}
      totalRows={totalRows}
      footer={footer}
    />
  );
}
