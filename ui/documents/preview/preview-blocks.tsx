import { Fragment, type CSSProperties, type ReactNode } from 'react';
import type { DocumentContent, DocumentLineCells } from '@/documents/pdf/document-content';
import type { DocumentLabels } from '@/documents/pdf/document-labels';
import { documentAccentColor, documentPageSize } from '@/documents/pdf/document-settings';
import type { SharedTemplateProps } from '@/documents/pdf/document-template-props';
import { figureParts } from '@/documents/pdf/figure-breaks';
import {
  pdfBodyColor,
  pdfDiscountColor,
  pdfInkColor,
  pdfMutedColor,
  pdfPaidColor,
  pdfRuleColor,
  previewStatusChip,
  type StatusPill,
} from '@/documents/pdf/pdf-palette';
import { PreviewStage } from './preview-stage';

// The blocks that the invoice and quote previews share: font sizes in points, every other length in pixels.

export const smallCaps: CSSProperties = {
  fontSize: '7pt',
  color: pdfMutedColor,
  textTransform: 'uppercase',
  letterSpacing: '0.1em',
};
export const ruleAbove: CSSProperties = { borderTop: `1px solid ${pdfRuleColor}` };
const spread: CSSProperties = { display: 'flex', justifyContent: 'space-between' };

function PreviewHeader({
  content,
  label,
  accentColor,
}: {
  content: DocumentContent;
  label: string;
  accentColor: string;
}) {
  return (
    <>
      <div style={{ ...spread, alignItems: 'flex-start', marginBottom: 16 }}>
        <div>
          <div style={{ fontSize: '18pt', fontWeight: 700 }}>{content.businessName}</div>
          {content.businessContact && (
            // The blanks around "·" are kept, as the PDF prints them.
            <div
              data-slot="preview-contact"
              style={{ fontSize: '9pt', color: pdfMutedColor, marginTop: 3, whiteSpace: 'pre-wrap' }}
            >
              {content.businessContact}
            </div>
          )}
        </div>
        <div style={{ textAlign: 'right' }}>
          {/* The negative margin ends the spaced capitals flush with the number. */}
          <div style={{ ...smallCaps, fontSize: '8pt', marginRight: '-0.1em' }}>{label}</div>
          <div data-slot="preview-number" style={{ fontSize: '22pt', fontWeight: 700, color: accentColor }}>
            #{content.number}
          </div>
        </div>
      </div>
      <div data-slot="preview-rule" style={{ borderBottom: `1.5px solid ${accentColor}`, marginBottom: 26 }} />
    </>
  );
}

const dateRow: CSSProperties = { fontSize: '11pt', fontWeight: 700, marginTop: 2 };

function PreviewCustomerAndDates({ content, customerLabel }: { content: DocumentContent; customerLabel: string }) {
  const { until, paid, reference } = content;
  return (
    <div style={{ ...spread, marginBottom: 32 }}>
      <div>
        <div style={{ ...smallCaps, marginBottom: 6 }}>{customerLabel}</div>
        <div style={{ fontSize: '13pt', fontWeight: 700 }}>{content.customerName}</div>
        {content.customerAddress && (
          <div style={{ fontSize: '10pt', color: pdfBodyColor, marginTop: 2 }}>{content.customerAddress}</div>
        )}
        {content.customerVat && (
          <div style={{ fontSize: '9pt', color: pdfMutedColor, marginTop: 2 }}>VAT: {content.customerVat}</div>
        )}
      </div>
      <div style={{ textAlign: 'right' }}>
        <div style={{ ...smallCaps, marginBottom: 6 }}>Dates</div>
        <div style={{ ...dateRow, marginTop: 0 }}>Issued: {content.issued}</div>
        <div style={dateRow}>
          {until.label}
          {until.value}
        </div>
        {paid && <div style={{ ...dateRow, color: pdfPaidColor }}>Paid: {paid}</div>}
        {reference && (
          <div style={{ fontSize: '9pt', color: pdfMutedColor, marginTop: 2 }}>
            {reference.label}
            {reference.value}
          </div>
        )}
      </div>
    </div>
  );
}

/**
 * A figure that goes on to further lines only between its groups of digits, where the PDF breaks
 * it too, and only when it is too long for its box: never at a blank, as a blank separator is.
 */
function PreviewFigure({ text }: { text: string }) {
  return figureParts(text).map((part, index) => (
    <Fragment key={index}>
      {index > 0 && <wbr />}
      <span style={{ whiteSpace: 'nowrap' }}>{part}</span>
    </Fragment>
  ));
}

export interface PreviewColumn {
  head: string;
  cell: keyof Omit<DocumentLineCells, 'key'>;
  /** A share of the table's width; the description takes the rest. */
  width?: string;
  color?: string;
}

function PreviewLineTable({ lines, columns }: { lines: DocumentLineCells[]; columns: readonly PreviewColumn[] }) {
  const align = (index: number) => (index === 0 ? 'left' : 'right');
  return (
    <table style={{ width: '100%', borderCollapse: 'collapse', fontSize: '10pt' }}>
      <thead>
        <tr style={{ borderBottom: `1px solid ${pdfRuleColor}` }}>
          {columns.map((column, index) => (
            <th
              key={column.head}
              style={{
                ...smallCaps,
                letterSpacing: '0.08em',
                fontWeight: 400,
                paddingBottom: 8,
                width: column.width,
                textAlign: align(index),
              }}
            >
              {column.head}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {lines.map((line) => (
          <tr key={line.key} data-slot="preview-line" style={{ borderBottom: `1px solid ${pdfRuleColor}` }}>
            {columns.map((column, index) => (
              <td
                key={column.head}
                style={{
                  padding: '11px 0',
                  textAlign: align(index),
                  verticalAlign: 'top',
                  color: column.color ?? pdfInkColor,
                }}
              >
                {index === 0 ? line[column.cell] : <PreviewFigure text={line[column.cell]} />}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

// As in the PDF: a label holds at most half the row, and the figure wraps in what the label leaves.
const totalLabel: CSSProperties = { flexShrink: 0, maxWidth: '50%' };
const totalFigure: CSSProperties = { marginLeft: 8, textAlign: 'right' };

export function PreviewTotalRow({ label, value, style }: { label: string; value: string; style?: CSSProperties }) {
  return (
    <div data-slot="preview-total" style={{ ...spread, padding: '4px 0', ...style }}>
      <span style={totalLabel}>
        <PreviewFigure text={label} />
      </span>
      <span style={totalFigure}>
        <PreviewFigure text={value} />
      </span>
    </div>
  );
}

export const previewBodyRow: CSSProperties = { fontSize: '10pt', color: pdfBodyColor };
export const previewDiscountRow: CSSProperties = { fontSize: '10pt', color: pdfDiscountColor };

/** The divider and the grand total that end the totals box. */
function PreviewTotalsEnd({ label, value }: { label: string; value: string }) {
  return (
    <>
      <div style={{ borderBottom: `2px solid ${pdfInkColor}`, margin: '6px 0' }} />
      <div data-slot="preview-total" style={{ ...spread, padding: '4px 0', fontWeight: 700 }}>
        <span style={{ ...totalLabel, fontSize: '13pt' }}>{label}</span>
        <span style={{ ...totalFigure, fontSize: '16pt' }}>
          <PreviewFigure text={value} />
        </span>
      </div>
    </>
  );
}

// 230 wide, and wider where a row needs it to keep its amount on one line (the sheet's font is wider
// than the PDF's); as wide as the sheet at most, where a figure far too long then breaks.
const totalsBox: CSSProperties = { width: 'max-content', minWidth: 230, maxWidth: '100%' };

function PreviewTotalsBox({ children }: { children: ReactNode }) {
  return (
    <div style={{ display: 'flex', justifyContent: 'flex-end', marginTop: 14, marginBottom: 28 }}>
      <div style={totalsBox}>{children}</div>
    </div>
  );
}

function PreviewStatus({ chip, children }: { chip: StatusPill; children?: ReactNode }) {
  return (
    <div style={{ marginBottom: 24 }}>
      <span
        data-slot="preview-status"
        style={{
          display: 'inline-flex',
          alignItems: 'center',
          padding: '5px 10px',
          borderRadius: 20,
          fontSize: '9pt',
          fontWeight: 700,
          backgroundColor: chip.bg,
          color: chip.fg,
        }}
      >
        {chip.label}
      </span>
      {children}
    </div>
  );
}

function PreviewNotesAndTerms({ content }: { content: DocumentContent }) {
  const blocks = [
    { title: 'Notes', body: content.notes },
    { title: 'Terms & Conditions', body: content.terms },
  ].filter((block) => block.body);
  return blocks.map((block) => (
    <div key={block.title} style={{ marginBottom: 16 }}>
      <div style={{ ...smallCaps, marginBottom: 5 }}>{block.title}</div>
      <div style={{ fontSize: '9pt', color: pdfBodyColor, lineHeight: 1.5, whiteSpace: 'pre-wrap' }}>{block.body}</div>
    </div>
  ));
}

export function PreviewPageRow({ content }: { content: DocumentContent }) {
  return (
    <div
      data-slot="preview-page-row"
      style={{ ...spread, ...ruleAbove, paddingTop: 7, fontSize: '7pt', color: pdfMutedColor }}
    >
      <span>{content.footerName}</span>
      <span>{content.number}</span>
      <span>Page 1 of 1</span>
    </div>
  );
}

interface PreviewSheetProps {
  labels: DocumentLabels;
  /** The page size and accent as the template was given them. */
  template: SharedTemplateProps;
  content: DocumentContent;
  columns: readonly PreviewColumn[];
  /** The totals rows before the divider and the grand total. */
  totalRows: ReactNode;
  /** Right after the status chip. */
  besideChip?: ReactNode;
  /** At the sheet's bottom edge. */
  footer: ReactNode;
}

/** One document on screen as one sheet of paper, in the order the PDF prints it. */
export function PreviewSheet({ labels, template, content, columns, totalRows, besideChip, footer }: PreviewSheetProps) {
  return (
    <PreviewStage pageSize={documentPageSize(template.pageSize)} footer={footer}>
      <PreviewHeader content={content} label={labels.name} accentColor={documentAccentColor(template.accentColor)} />
      <PreviewCustomerAndDates content={content} customerLabel={labels.customerLabel} />
      <PreviewLineTable lines={content.lines} columns={columns} />
      <PreviewTotalsBox>
        {totalRows}
        <PreviewTotalsEnd label={labels.totalLabel} value={content.money(content.totals.total)} />
      </PreviewTotalsBox>
      <PreviewStatus chip={previewStatusChip(labels.pills, content.status)}>{besideChip}</PreviewStatus>
      <PreviewNotesAndTerms content={content} />
    </PreviewStage>
  );
}
