import { Document, Page, Text, View } from './pdf-primitives';
import { quoteContent } from './document-content';
import { documentAccentColor, documentPageSize } from './document-settings';
import type { QuoteTemplateProps } from './document-template-props';
import { PdfCustomerAndDates, PdfHeader, PdfLineTable, PdfNotesAndTerms, PdfPageRowTexts, PdfStatusBar, PdfTotals } from './pdf-blocks';
import { pdfStatusPill, quotePdfStatusPills } from './pdf-palette';
import { quotePdfStyles as styles } from './pdf-styles';

/** One quote as a printable document: no banking details, the decision beside the status pill. */
export function QuotePdfDocument(props: QuoteTemplateProps) {
  const pageSize = documentPageSize(props.pageSize);
  const accentColor = documentAccentColor(props.accentColor);
  const content = quoteContent(props);
  return (
    <Document title={`Quote ${content.number}`} author={content.footerName} creator="Quorvex">
      <Page size={pageSize} style={styles.page}>
        <PdfHeader content={content} styles={styles} label="QUOTE" accentColor={accentColor} />
        <PdfCustomerAndDates content={content} styles={styles} customerLabel="Prepared For" />
        <PdfLineTable content={content} styles={styles} />
        <PdfTotals content={content} styles={styles} totalLabel="Total" />
        <PdfStatusBar styles={styles} pill={pdfStatusPill(quotePdfStatusPills, content.status)}>
          {content.decision && <Text style={styles.subDate}>{content.decision}</Text>}
        </PdfStatusBar>
        <PdfNotesAndTerms content={content} styles={styles} />
        <View style={styles.pgFooter} fixed>
          <PdfPageRowTexts content={content} styles={styles} />
        </View>
      </Page>
    </Document>
  );
}
