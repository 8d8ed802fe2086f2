// The documents draw with the PDF's built-in Helvetica, whose encoding (WinAnsi) holds printable ASCII,
// Latin-1 and a few more. Anything else would print as some other character of that encoding, so each
// such character becomes the closest one it has: accents dropped (ř → r), a few letters spelled
// plainly (Ł → L), and "?" for the rest (Chinese, emoji).

const winAnsiExtras = new Set('€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ');

// Letters and marks with no decomposition to a printable one.
const closest = new Map(
  Object.entries({
    Ł: 'L',
    ł: 'l',
    Đ: 'D',
    đ: 'd',
    Ħ: 'H',
    ħ: 'h',
    ı: 'i',
    Ŧ: 'T',
    ŧ: 't',
    Ŋ: 'N',
    ŋ: 'n',
    ĸ: 'k',
    Ə: 'E',
    ə: 'e',
    Ɛ: 'E',
    ɛ: 'e',
    Ɔ: 'O',
    ɔ: 'o',
    Ƒ: 'F',
    Ʒ: 'Z',
    ʒ: 'z',
    '\u2010': '-',
    '\u2012': '-',
    '\u2212': '-',
    '\u2015': '—',
    '\u2032': "'",
    '\u2033': '"',
    '\u201B': '‘',
    '\u201F': '“',
    '\u2044': '/',
    '\u2043': '-',
    '\u2027': '·',
  }),
);

const invisible = /^\p{Default_Ignorable_Code_Point}$/u;
const marks = /\p{M}/gu;

function encodable(char: string): boolean {
  const code = char.codePointAt(0) ?? 0;
  return (
    char === '\n' ||
    char === '\t' ||
    char === '\r' ||
    (code >= 0x20 && code <= 0x7e) ||
    (code >= 0xa0 && code <= 0xff) ||
    winAnsiExtras.has(char)
  );
}

function printableChar(char: string): string {
  if (encodable(char)) return char;
  const near = closest.get(char);
  if (near !== undefined) return near;
  // Joiners and variation selectors print nothing, so they leave nothing (an emoji gives one "?").
  if (invisible.test(char)) return '';
  const decomposed = char.normalize('NFKD').replace(marks, '');
  if (decomposed !== char) return [...decomposed].map(printableChar).join('');
  return '?';
}

/** The text with every character that the built-in fonts cannot print replaced by the closest that they can. */
export function pdfPrintable(text: string): string {
  let printable = '';
  // Composed first, so that a letter typed with a separate accent (e + ´) stays the Latin-1 é.
  for (const char of text.normalize('NFC')) printable += printableChar(char);
  return printable;
}
