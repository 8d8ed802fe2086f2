// Documents use only the built-in Helvetica and Helvetica-Bold, so no font file is ever read.
export function create() {
  throw new Error('Only the built-in PDF fonts are available');
}
