import { quoteContent } from './document-content';
import { documentAccentColor, documentPageSize } from './document-settings';
import type { QuoteTemplateProps } from './document-template-props';
import { pdfMutedColor, previewStatusChip, quotePdfStatusPills } from './pdf-palette';
import {
  previewBodyRow,
  PreviewCustomerAndDates,
  previewDiscountRow,
  PreviewHeader,
  PreviewLineTable,
  PreviewNotesAndTerms,
  PreviewPageRow,
  PreviewStatus,
  PreviewTotalRow,
  PreviewTotalsBox,
  PreviewTotalsEnd,
  type PreviewColumn,
} from './preview-blocks';
import { PreviewStage } from './preview-stage';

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
  return (
    <PreviewStage pageSize={documentPageSize(props.pageSize)} footer={<PreviewPageRow content={content} />}>
      <PreviewHeader content={content} label="Quote" accentColor={documentAccentColor(props.accentColor)} />
      <PreviewCustomerAndDates content={content} customerLabel="Prepared For" />
      <PreviewLineTable lines={content.lines} columns={quoteColumns} />
      <PreviewTotalsBox>
        <PreviewTotalRow label="Subtotal" value={money(totals.subtotal)} style={previewBodyRow} />
        <PreviewTotalRow label={content.vatLabel} value={money(totals.taxTotal)} style={previewBodyRow} />
        {totals.docDiscount > 0 && (
          <PreviewTotalRow label="Discount" value={`-${money(totals.docDiscount)}`} style={previewDiscountRow} />
        )}
        <PreviewTotalsEnd label="Total" value={money(totals.total)} />
      </PreviewTotalsBox>
      <PreviewStatus chip={previewStatusChip(quotePdfStatusPills, content.status)}>
        {content.decision && (
          <span data-slot="preview-decision" style={{ marginLeft: 12, fontSize: '9pt', color: pdfMutedColor }}>
            {content.decision}
          </span>
        )}
      </PreviewStatus>
      <PreviewNotesAndTerms content={content} />
    </PreviewStage>
  );
}
