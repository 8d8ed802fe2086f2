/** The file name the save panel proposes; a "/" would point the panel into a folder. */
export function pdfFileName(documentNumber: string): string {
  return `${documentNumber.replaceAll('/', '-')}.pdf`;
}
