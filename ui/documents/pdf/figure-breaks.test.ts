import { describe, expect, test } from 'vitest';
import { figureParts } from './figure-breaks';

describe('figureParts', () => {
  test.each([
    // Each group of three digits may start a line of its own; the decimals stay with their point.
    { text: 'R 1,234,567.50', parts: ['R 1,', '234,', '567.50'] },
    { text: '-R 1.234.567,50', parts: ['-R 1.', '234.', '567,50'] },
    { text: 'R 1234567890.75', parts: ['R 1', '234', '567', '890.75'] },
    { text: 'R 1 234 567.50', parts: ['R 1 ', '234 ', '567.50'] },
    { text: '10000000000000000000000', parts: ['10', '000', '000', '000', '000', '000', '000', '000'] },
    { text: '0.0000001', parts: ['0.0', '000', '001'] },
    { text: '1000000000000000000000%', parts: ['1', '000', '000', '000', '000', '000', '000', '000%'] },
    // Short figures and words stay whole.
    { text: 'R 207.00', parts: ['R 207.00'] },
    { text: '15%', parts: ['15%'] },
    { text: '—', parts: ['—'] },
    { text: 'Total Due', parts: ['Total Due'] },
    { text: '', parts: [] },
  ])('"$text" → $parts', ({ text, parts }) => {
    expect(figureParts(text)).toEqual(parts);
  });
});
