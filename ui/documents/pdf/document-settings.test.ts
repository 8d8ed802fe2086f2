import { describe, expect, test } from 'vitest';
import { documentAccentColor, documentPageSize } from './document-settings';

describe('documentAccentColor', () => {
  test.each([
    { stored: '#007AFF', printed: '#007AFF' },
    { stored: '#d4a017', printed: '#d4a017' },
    { stored: '007AFF', printed: '#007AFF' },
    { stored: '#abc', printed: '#aabbcc' },
    // Free text from the settings form prints in the default gold rather than failing the PDF.
    { stored: '', printed: '#D4A017' },
    { stored: null, printed: '#D4A017' },
    { stored: undefined, printed: '#D4A017' },
    { stored: 'blue', printed: '#D4A017' },
    { stored: '#12345G', printed: '#D4A017' },
    { stored: '#12345678', printed: '#D4A017' },
    { stored: 'rgb(0, 0, 255)', printed: '#D4A017' },
  ])('"$stored" prints as $printed', ({ stored, printed }) => {
    expect(documentAccentColor(stored)).toBe(printed);
  });
});

describe('documentPageSize', () => {
  test.each([
    ['A4', 'A4'],
    ['LETTER', 'LETTER'],
    ['', 'A4'],
    [null, 'A4'],
    ['letter', 'A4'],
    ['LEGAL', 'A4'],
  ])('"%s" lays out on %s', (stored, size) => {
    expect(documentPageSize(stored)).toBe(size);
  });
});
