import { deduction, quoteContent } from '@/documents/pdf/document-content';
import { quoteLabels } from '@/documents/pdf/document-labels';
import type { QuoteTemplateProps } from '@/documents/pdf/document-template-props';
import { pdfMutedColor } from '@/documents/pdf/pdf-palette';
import {
  previewBodyRow,
  previewDiscountRow,
  PreviewPageRow,
  PreviewSheet,
  PreviewTotalRow,
  type PreviewColumn,
} from './preview-blocks';

const quoteColumns: readonly PreviewColumn[] = [
  { head: 'Description', cell: 'description' },
  { head: 'Qty', cell: 'quantity', width: '10%' },
  { head: 'Rate', cell: 'rate', width: '22%' },
  { head: 'Amount', cell: 'amount', width: '22%' },
];

/** The quote on screen as one sheet of paper: no tax columns, no banking details, its discount after the VAT. */
export function QuotePreview(props: QuoteTemplateProps) {
  const content = quoteContent(props);
  const { totals, money } = content;
  const totalRows = (
    <>
      <PreviewTotalRow label="Subtotal" value={money(totals.subtotal)} style={previewBodyRow} />
      <PreviewTotalRow label={content.vatLabel} value={money(totals.taxTotal)} style={previewBodyRow} />
      {totals.docDiscount !== 0 && (
        <PreviewTotalRow
          label="Discount"
          value={deduction(totals.docDiscount, '-', money)}
          style={previewDiscountRow}
        />
      )}
    </>
  );
  const decision = content.decision && (
    <span data-slot="preview-decision" style={{ marginLeft: 12, fontSize: '9pt', color: pdfMutedColor }}>
      {content.decision}
    </span>
  );
  return (
    <PreviewSheet
      labels={quoteLabels}
      template={props}
      content={content}
      columns={quoteColumns}
      totalRows={totalRows}
      besideChip={decision}
      footer={<PreviewPageRow content={content} />}
    />
  );
}
