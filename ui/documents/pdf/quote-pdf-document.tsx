import { Text } from './pdf-primitives';
import { quoteContent } from './document-content';
import { quoteLabels } from './document-labels';
import type { QuoteTemplateProps } from './document-template-props';
import { PdfPageRowTexts, PdfSheet } from './pdf-blocks';
import { quotePdfStyles as styles } from './pdf-styles';

/** One quote as a printable document: no banking details, the decision beside the status pill. */
export function QuotePdfDocument(props: QuoteTemplateProps) {
  const content = quoteContent(props);
  return (
    <PdfSheet
      labels={quoteLabels}
      template={props}
      content={content}
      styles={styles}
      besidePill={content.decision && <Text style={styles.subDate}>{content.decision}</Text>}
      footer={<PdfPageRowTexts content={content} styles={styles} />}
    />
  );
}
