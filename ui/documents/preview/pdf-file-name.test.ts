import { describe, expect, test } from 'vitest';
import { pdfFileName } from './pdf-file-name';

describe('pdfFileName', () => {
  test.each([
    ['INV-0007', 'Invoice', 'INV-0007.pdf'],
    // A "/" would make the panel propose a file inside a folder of that name.
    ['INV/2026/07', 'Invoice', 'INV-2026-07.pdf'],
    ['Q-Ünïcode 1', 'Quote', 'Q-Ünïcode 1.pdf'],
    // Nothing of the number is left, or a leading "." would hide the file.
    ['', 'Invoice', 'Invoice.pdf'],
    ['', 'Quote', 'Quote.pdf'],
    ['.', 'Invoice', 'Invoice.pdf'],
    ['..', 'Quote', 'Quote.pdf'],
    ['  ', 'Quote', 'Quote.pdf'],
    ['.5', 'Invoice', '5.pdf'],
    [' . QUO-0002 ', 'Quote', 'QUO-0002.pdf'],
    ['INV.7', 'Invoice', 'INV.7.pdf'],
  ])('"%s" (%s) → %s', (number, name, fileName) => {
    expect(pdfFileName(number, name)).toBe(fileName);
  });
});
