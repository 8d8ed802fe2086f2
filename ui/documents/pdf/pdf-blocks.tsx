import { Document, Page, Text, View } from './pdf-primitives';
import { Fragment, type ReactNode } from 'react';
import { deduction, type DocumentContent } from './document-content';
import type { DocumentLabels } from './document-labels';
import { documentAccentColor, documentPageSize } from './document-settings';
import { PdfLineTable, pdfRowRoom } from './pdf-line-table';
import type { SharedTemplateProps } from './document-template-props';
import { pdfDiscountColor, pdfMutedColor, pdfPaidColor, pdfStatusPill, type StatusPill } from './pdf-palette';
import type { SharedPdfStyles } from './pdf-styles';

// The blocks that the invoice and quote documents share, top to bottom.

interface BlockProps {
  content: DocumentContent;
  styles: SharedPdfStyles;
}

// The built-in fonts have no U+2212 minus sign; the en dash has its width and place.
const pdfMinus = '\u2013';

function PdfHeader({ content, styles, label, accentColor }: BlockProps & { label: string; accentColor: string }) {
  return (
    <>
      <View style={styles.header}>
        <View>
          <Text style={styles.bizName}>{content.businessName}</Text>
          {content.businessContact && <Text style={styles.bizSub}>{content.businessContact}</Text>}
        </View>
        <View style={{ alignItems: 'flex-end' }}>
          <Text style={styles.invLabel}>{label}</Text>
          <Text style={[styles.invNumber, { color: accentColor }]}>#{content.number}</Text>
        </View>
      </View>
      <View style={[styles.rule, { borderBottomColor: accentColor }]} />
    </>
  );
}

function PdfCustomerAndDates({ content, styles, customerLabel }: BlockProps & { customerLabel: string }) {
  const { until, paid, reference } = content;
  return (
    <View style={styles.meta}>
      <View style={{ flex: 1, paddingRight: 20 }}>
        <Text style={styles.metaLabel}>{customerLabel}</Text>
        <Text style={styles.billName}>{content.customerName}</Text>
        {content.customerAddress && <Text style={styles.billLine}>{content.customerAddress}</Text>}
        {content.customerVat && (
          <Text style={[styles.billLine, { color: pdfMutedColor }]}>VAT: {content.customerVat}</Text>
        )}
      </View>
      <View style={{ alignItems: 'flex-end' }}>
        <Text style={styles.metaLabel}>Dates</Text>
        <Text style={styles.dateRow}>Issued: {content.issued}</Text>
        <Text style={styles.dateRow}>
          {until.label}
          {until.value}
        </Text>
        {paid && <Text style={[styles.dateRow, { color: pdfPaidColor }]}>Paid: {paid}</Text>}
        {reference && (
          <Text style={[styles.dateRow, { fontSize: 9, color: pdfMutedColor }]}>
            {reference.label}
            {reference.value}
          </Text>
        )}
      </View>
    </View>
  );
}

function TotalRow({
  label,
  value,
  styles,
  color,
}: {
  label: string;
  value: string;
  styles: SharedPdfStyles;
  color?: string;
}) {
  const colour = color ? { color } : {};
  return (
    <View style={styles.totRow}>
      <Text style={[styles.totLabel, colour]} figure>
        {label}
      </Text>
      <Text style={[styles.totValue, colour]} figure>
        {value}
      </Text>
    </View>
  );
}

function PdfTotals({ content, styles, totalLabel }: BlockProps & { totalLabel: string }) {
  const { totals, money } = content;
  return (
    // Kept together, so the total due never stands alone at the top of a page.
    <View style={styles.totalsWrap} wrap={false}>
      <View style={styles.totalsBox}>
        <TotalRow styles={styles} label="Subtotal" value={money(totals.subtotal)} />
        {totals.docDiscount !== 0 && (
          <>
            <TotalRow
              styles={styles}
              label={content.discountLabel}
              value={deduction(totals.docDiscount, pdfMinus, money)}
              color={pdfDiscountColor}
            />
            <TotalRow styles={styles} label="Taxable Amount" value={money(totals.taxableAmount)} />
          </>
        )}
        <TotalRow styles={styles} label={content.vatLabel} value={money(totals.taxTotal)} />
        <View style={styles.totDivider} />
        <View style={styles.totRow}>
          <Text style={styles.grandLabel}>{totalLabel}</Text>
          <Text style={styles.grandValue} figure>
            {money(totals.total)}
          </Text>
        </View>
      </View>
    </View>
  );
}

function PdfStatusBar({ pill, styles, children }: { pill: StatusPill; styles: SharedPdfStyles; children?: ReactNode }) {
  return (
    <View style={styles.statusBar}>
      <View style={[styles.pill, { backgroundColor: pill.bg }]}>
        <View style={[styles.dot, { backgroundColor: pill.dot }]} />
        <Text style={[styles.pillText, { color: pill.fg }]}>{pill.label}</Text>
      </View>
      {children}
    </View>
  );
}

// How much of its text a heading asks to have below it on its page: three lines of the body. The
// layout moves a text of two or three lines whole, and leaves at least two lines of a longer one.
const headingPresence = (styles: SharedPdfStyles) =>
  3 * Number(styles.extraBody.fontSize) * Number(styles.extraBody.lineHeight);

/**
 * The notes and the terms, each a heading over its text. A heading with too little room under it
 * for the first lines of its text moves to the next page with them. Heading and text stand side by
 * side on the page, not in a box of their own: the layout never moves the first thing in a box.
 */
function PdfNotesAndTerms({ content, styles }: BlockProps) {
  const blocks = [
    { title: 'Notes', body: content.notes },
    { title: 'Terms & Conditions', body: content.terms },
  ].filter((block) => block.body);
  return blocks.map((block) => (
    <Fragment key={block.title}>
      <Text style={styles.extraTitle} minPresenceAhead={headingPresence(styles)}>
        {block.title}
      </Text>
      <Text style={styles.extraBody}>{block.body}</Text>
    </Fragment>
  ));
}

/** The page row's three texts: the business, the number and "Page N of M", filled in per page. */
export function PdfPageRowTexts({ content, styles }: BlockProps) {
  return (
    <>
      <Text style={styles.pgFooterText}>{content.footerName}</Text>
      <Text style={styles.pgFooterText}>{content.number}</Text>
      <Text
        style={styles.pgFooterText}
        render={({ pageNumber, totalPages }) => `Page ${pageNumber} of ${totalPages}`}
      />
    </>
  );
}

interface PdfSheetProps extends BlockProps {
  labels: DocumentLabels;
  /** The page size and accent as the template was given them. */
  template: SharedTemplateProps;
  /** At the right end of the status row. */
  besidePill?: ReactNode;
  /** The fixed footer's content, drawn at the same place on every page. */
  footer: ReactNode;
}

/** One document on pages of the chosen size, flowing onto as many as its lines need. */
export function PdfSheet({ labels, template, content, styles, besidePill, footer }: PdfSheetProps) {
  const accentColor = documentAccentColor(template.accentColor);
  const pageSize = documentPageSize(template.pageSize);
  return (
    <Document title={`${labels.name} ${content.number}`} author={content.footerName} creator="Quorvex">
      <Page size={pageSize} style={styles.page}>
        <PdfHeader content={content} styles={styles} label={labels.name.toUpperCase()} accentColor={accentColor} />
        <PdfCustomerAndDates content={content} styles={styles} customerLabel={labels.customerLabel} />
        <PdfLineTable content={content} styles={styles} room={pdfRowRoom(pageSize, styles)} />
        <PdfTotals content={content} styles={styles} totalLabel={labels.totalLabel} />
        <PdfStatusBar styles={styles} pill={pdfStatusPill(labels.pills, content.status)}>
          {besidePill}
        </PdfStatusBar>
        <PdfNotesAndTerms content={content} styles={styles} />
        <View style={styles.pgFooter} fixed>
          {footer}
        </View>
      </Page>
    </Document>
  );
}
