import { Text, View } from './pdf-primitives';
import { invoiceContent, type InvoiceContent } from './document-content';
import { invoiceLabels } from './document-labels';
import type { InvoiceTemplateProps } from './document-template-props';
import { PdfPageRowTexts, PdfSheet } from './pdf-blocks';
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
  const content = invoiceContent(props);
  const footer = (
    <>
      <BankingDetails banking={content.banking} />
      <View style={styles.pgFooterPageRow}>
        <PdfPageRowTexts content={content} styles={styles} />
      </View>
    </>
  );
  return <PdfSheet labels={invoiceLabels} template={props} content={content} styles={styles} footer={footer} />;
}
