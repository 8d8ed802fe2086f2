/**
 * The file name the save panel proposes: the document's number, or its name ("Invoice") where the
 * number gives none. A "/" would point the panel into a folder, and a leading "." would hide the file.
 */
export function pdfFileName(documentNumber: string, documentName: string): string {
  const name = documentNumber
    .replaceAll('/', '-')
    .replace(/^[\s.]+/, '')
    .trimEnd();
  return `${name || documentName}.pdf`;
}
