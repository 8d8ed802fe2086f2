import { Text, View } from './pdf-primitives';
import type { PdfPageSize } from '@/data/records';
import type { DocumentContent, DocumentLineCells } from './document-content';
import type { SharedPdfStyles } from './pdf-styles';

// The documents' table of lines, and how its rows meet the end of a page.

const columns = [
  { head: 'Description', cell: 'description', flex: 2.5 },
  { head: 'QTY', cell: 'quantity', flex: 0.7 },
  { head: 'Rate', cell: 'rate', flex: 1.5 },
  { head: 'Tax', cell: 'tax', flex: 0.8 },
  { head: 'Disc', cell: 'discount', flex: 0.8 },
  { head: 'Amount', cell: 'amount', flex: 1.5 },
] as const;

const columnWeights = columns.reduce((sum, column) => sum + column.flex, 0);

const columnStyle = (flex: number, index: number) => ({ flex, textAlign: index === 0 ? 'left' : 'right' }) as const;

/** The room the rows have on a page: its width and height inside the paddings, in points. */
interface RowRoom {
  width: number;
  height: number;
}

const pagePoints: Record<PdfPageSize, RowRoom> = {
  A4: { width: 595.28, height: 841.89 },
  LETTER: { width: 612, height: 792 },
};

export function pdfRowRoom(pageSize: PdfPageSize, styles: SharedPdfStyles): RowRoom {
  const { paddingTop, paddingBottom, paddingLeft, paddingRight } = styles.page;
  const page = pagePoints[pageSize];
  return {
    width: page.width - Number(paddingLeft) - Number(paddingRight),
    height: page.height - Number(paddingTop) - Number(paddingBottom),
  };
}

// Helvetica 10 averages about 5 points a character and sets 11 points a line.
const averageCharWidth = 5;
const lineHeight = 11;

/** About how tall a row is, from its description's length and line breaks. */
function likelyRowHeight(description: string, columnWidth: number, rowPadding: number): number {
  const perLine = Math.max(1, Math.floor(columnWidth / averageCharWidth));
  const lines = description
    .split('\n')
    .reduce((sum, paragraph) => sum + Math.max(1, Math.ceil(paragraph.length / perLine)), 0);
  return lines * lineHeight + rowPadding;
}

// Boxes of no size that steer the page breaks; they draw nothing.
const marker = { width: 0, height: 0 } as const;

/**
 * A row that reaches past the page's end moves whole to the next page, so a description stays beside
 * its figures. A row too tall for any page breaks where it stands, and every line still prints inside
 * the content area (`wrap={false}` would draw it over the footer and off the page).
 *
 * The keeper asks that nothing after it be broken within a page's height. What follows it is the whole
 * drawn row, paddings and rule included: a split row would leave its top padding, or its bottom padding
 * and rule, as a band on the other page. The layout never moves a parent's first child (it could not
 * help at the top of a page), so a marker stands before the keeper, in a wrapper that draws nothing. It
 * asks a little less than a page holds, so a row already at the top of a page breaks there. The row's
 * height is only guessed, and a wrong guess costs looks only: a row taken to fit that does not starts
 * on a fresh page and breaks there; a row taken to be too tall breaks where it stands.
 */
function PdfLineRow({ line, styles, room }: { line: DocumentLineCells; styles: SharedPdfStyles; room: RowRoom }) {
  const rowPadding = Number(styles.tableRow.paddingTop) + Number(styles.tableRow.paddingBottom);
  const descriptionWidth = (room.width * columns[0].flex) / columnWeights;
  const mayFit = likelyRowHeight(line.description, descriptionWidth, rowPadding) <= room.height;
  return (
    <View>
      {mayFit && (
        <>
          <View style={marker} />
          <View style={marker} minPresenceAhead={room.height - 1} />
        </>
      )}
      <View style={styles.tableRow}>
        {columns.map((column, index) => (
          <Text key={column.head} style={[styles.tdCell, columnStyle(column.flex, index)]} figure={index > 0}>
            {line[column.cell]}
          </Text>
        ))}
      </View>
    </View>
  );
}

export function PdfLineTable({
  content,
  styles,
  room,
}: {
  content: DocumentContent;
  styles: SharedPdfStyles;
  room: RowRoom;
}) {
  return (
    <View>
      <View style={styles.tableHead}>
        {columns.map((column, index) => (
          <Text key={column.head} style={[styles.thCell, columnStyle(column.flex, index)]}>
            {column.head}
          </Text>
        ))}
      </View>
      {content.lines.map((line) => (
        <PdfLineRow key={line.key} line={line} styles={styles} room={room} />
      ))}
    </View>
  );
}
