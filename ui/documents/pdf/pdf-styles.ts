import type { Styles } from '@react-pdf/renderer';
import { pdfAccentColor, pdfBodyColor, pdfInkColor, pdfMutedColor, pdfPaperColor, pdfRuleColor } from './pdf-palette';

// Lengths in points. A style without a font or colour inherits the page's Helvetica 10 in ink.

const ruleBelow = (width: number, color: string) =>
  ({ borderBottomWidth: width, borderBottomColor: color, borderBottomStyle: 'solid' }) as const;
const ruleAbove = { borderTopWidth: 1, borderTopColor: pdfRuleColor, borderTopStyle: 'solid' } as const;
const spread = { flexDirection: 'row', justifyContent: 'space-between' } as const;
const smallCaps = { fontSize: 7, color: pdfMutedColor, textTransform: 'uppercase', letterSpacing: 1 } as const;
const pageEdges = { position: 'absolute', bottom: 24, left: 52, right: 52 } as const;
// In a totals row the figure takes what the label leaves, and a figure too wide for it goes on to
// further lines there; a label holds at most half the row. The width is given, not shrunk to: the
// layout breaks a text's lines at the first width it is measured at.
const totalsLabel = { maxWidth: '50%' } as const;
const totalsFigure = { flex: 1, marginLeft: 8, textAlign: 'right' } as const;

const sharedStyles = {
  page: {
    fontFamily: 'Helvetica',
    fontSize: 10,
    color: pdfInkColor,
    backgroundColor: pdfPaperColor,
    paddingTop: 52,
    paddingBottom: 90,
    paddingLeft: 52,
    paddingRight: 52,
  },
  header: { ...spread, alignItems: 'flex-start', marginBottom: 18 },
  bizName: { fontFamily: 'Helvetica-Bold', fontSize: 18, color: pdfInkColor, marginBottom: 3 },
  bizSub: { fontSize: 9, color: pdfMutedColor },
  invLabel: { fontSize: 8, color: pdfMutedColor, letterSpacing: 1.2, marginBottom: 3 },
  invNumber: { fontFamily: 'Helvetica-Bold', fontSize: 22, color: pdfAccentColor },
  rule: { ...ruleBelow(1.5, pdfAccentColor), marginBottom: 26 },
  meta: { ...spread, marginBottom: 30 },
  metaLabel: { ...smallCaps, marginBottom: 6 },
  billName: { fontFamily: 'Helvetica-Bold', fontSize: 13, color: pdfInkColor, marginBottom: 2 },
  billLine: { fontSize: 10, color: pdfBodyColor, marginBottom: 1 },
  dateRow: { fontFamily: 'Helvetica-Bold', fontSize: 11, color: pdfInkColor, marginBottom: 2, textAlign: 'right' },
  tableHead: { flexDirection: 'row', ...ruleBelow(1, pdfRuleColor), paddingBottom: 6 },
  thCell: { fontSize: 7, color: pdfMutedColor, textTransform: 'uppercase', letterSpacing: 0.8 },
  tableRow: { flexDirection: 'row', ...ruleBelow(1, pdfRuleColor), paddingTop: 11, paddingBottom: 11 },
  tdCell: { fontSize: 10, color: pdfInkColor },
  totalsWrap: { flexDirection: 'row', justifyContent: 'flex-end', marginTop: 14, marginBottom: 28 },
  totalsBox: { width: 230 },
  totRow: { ...spread, paddingTop: 4, paddingBottom: 4 },
  totLabel: { ...totalsLabel, fontSize: 10, color: pdfBodyColor },
  totValue: { ...totalsFigure, fontSize: 10, color: pdfInkColor },
  totDivider: { ...ruleBelow(2, pdfInkColor), marginTop: 6, marginBottom: 6 },
  grandLabel: { ...totalsLabel, fontFamily: 'Helvetica-Bold', fontSize: 13, color: pdfInkColor },
  grandValue: { ...totalsFigure, fontFamily: 'Helvetica-Bold', fontSize: 16, color: pdfInkColor },
  statusBar: { ...spread, alignItems: 'center', marginBottom: 24 },
  pill: {
    flexDirection: 'row',
    alignItems: 'center',
    paddingLeft: 10,
    paddingRight: 10,
    paddingTop: 5,
    paddingBottom: 5,
    borderRadius: 20,
  },
  dot: { width: 6, height: 6, borderRadius: 3, marginRight: 5 },
  pillText: { fontFamily: 'Helvetica-Bold', fontSize: 9 },
  extraTitle: { ...smallCaps, marginTop: 18, marginBottom: 5 },
  extraBody: { fontSize: 9, color: pdfBodyColor, lineHeight: 1.5 },
  pgFooter: pageEdges,
  pgFooterText: { fontSize: 7, color: pdfMutedColor },
} as const;

export type SharedPdfStyles = Record<keyof typeof sharedStyles, Styles[string]>;

export const invoicePdfStyles = {
  ...sharedStyles,
  pgFooterBanking: { ...ruleAbove, paddingTop: 7, paddingBottom: 7 },
  pgFooterBankingLabel: { ...smallCaps, fontFamily: 'Helvetica-Bold', fontSize: 6, marginBottom: 4 },
  pgFooterBankingRow: { flexDirection: 'row', flexWrap: 'wrap' },
  pgFooterBankingField: { flexDirection: 'row', marginRight: 20, marginBottom: 2 },
  pgFooterBankingKey: { fontSize: 7, color: pdfMutedColor, width: 62 },
  pgFooterBankingVal: { fontFamily: 'Helvetica-Bold', fontSize: 7, color: pdfBodyColor },
  pgFooterPageRow: { ...ruleAbove, paddingTop: 7, ...spread },
} satisfies Styles;

// The quote's footer has no banking block: it is itself the page row, so the content may run lower.
export const quotePdfStyles = {
  ...sharedStyles,
  page: { ...sharedStyles.page, paddingBottom: 60 },
  pgFooter: { ...pageEdges, ...ruleAbove, paddingTop: 7, ...spread },
  subDate: { fontSize: 9, color: pdfMutedColor },
} satisfies Styles;
