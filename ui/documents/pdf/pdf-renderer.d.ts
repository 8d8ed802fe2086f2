// The PDF library's renderer, evaluated on the first call rather than at start-up.
declare module 'virtual:pdf-renderer' {
  export function loadPdfRenderer(): Promise<typeof import('../../../tools/pdf-library/renderer-entry')>;
}
