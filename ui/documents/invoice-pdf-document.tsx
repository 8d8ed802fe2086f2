import { Document, Page, Text, View } from './pdf-primitives';
import { invoiceContent, type InvoiceContent } from './document-content';
import { documentAccentColor, documentPageSize } from './document-settings';
import type { InvoiceTemplateProps } from './document-template-props';
import { PdfCustomerAndDates, PdfHeader, PdfLineTable, PdfNotesAndTerms, PdfPageRowTexts, PdfStatusBar, PdfTotals } from './pdf-blocks';
import { invoicePdfStatusPills, pdfStatusPill } from './pdf-palette';
import { invoicePdfStyles as styles } from './pdf-styles';

function BankingDetails({ banking }: { banking: InvoiceContent['banking'] }) {
  if (banking.length === 0) return null;
  return (
    <View style={styles.pgFooterBanking}>
      <Text style={styles.pgFooterBankingLabel}>Banking Details</Text>
      <View style={styles.pgFooterBankingRow}>
        {banking.map((field) => (
          <View key={field.label} style={styles.pgFooterBankingField}>
            <Text style={styles.pgFooterBankingKey}>{field.label}</Text>
            <Text style={styles.pgFooterBankingVal}>{field.value}</Text>
          </View>
        ))}
      </View>
    </View>
  );
}

/** One invoice as a printable document; the footer with banking details and page numbers repeats on every page. */
export function InvoicePdfDocument(props: InvoiceTemplateProps) {
  const pageSize = documentPageSize(props.pageSize);
  const accentColor = documentAccentColor(props.accentColor);
  const content = invoiceContent(props);
  return (
    <Document title={`Invoice ${content.number}`} author={content.footerName} creator="Quorvex">
      <Page size={pageSize} style={styles.page}>
        <PdfHeader content={content} styles={styles} label="INVOICE" accentColor={accentColor} />
        <PdfCustomerAndDates content={content} styles={styles} customerLabel="Billed To" />
        <PdfLineTable content={content} styles={styles} />
        <PdfTotals content={content} styles={styles} totalLabel="Total Due" />
        <PdfStatusBar styles={styles} pill={pdfStatusPill(invoicePdfStatusPills, content.status)} />
        <PdfNotesAndTerms content={content} styles={styles} />
        <View style={styles.pgFooter} fixed>
          <BankingDetails banking={content.banking} />
          <View style={styles.pgFooterPageRow}>
            <PdfPageRowTexts content={content} styles={styles} />
          </View>
        </View>
      </Page>
    </Document>
  );
}
