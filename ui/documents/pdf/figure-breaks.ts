// Where a figure too long for its cell may go on to a further line: before a group of three digits,
// so that the groups stay whole and no hyphen is added (a hyphen would read as a minus).

const isDigit = (char: string | undefined) => char !== undefined && char >= '0' && char <= '9';

/** The number of digits from `at` to the end of their run. */
function digitsFrom(text: string, at: number): number {
  let end = at;
  while (isDigit(text[end])) end += 1;
  return end - at;
}

// A group starts where a multiple of three digits is left in the run: inside a longer run, or right
// after one separator between two digits ("1,234", "1.234"). An amount's two decimals stay with the point.
function startsGroup(text: string, at: number): boolean {
  const left = digitsFrom(text, at);
  return left > 0 && left % 3 === 0 && (isDigit(text[at - 1]) || isDigit(text[at - 2]));
}

/** The text cut before each group of three digits; joined, the parts are the text again. */
export function figureParts(text: string): string[] {
  const parts: string[] = [];
  let part = '';
  for (let at = 0; at < text.length; at += 1) {
    if (part && startsGroup(text, at)) {
      parts.push(part);
      part = '';
    }
    part += text[at];
  }
  return part ? [...parts, part] : parts;
}
