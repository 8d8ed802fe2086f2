import { expect, test } from 'vitest';
import { documentNumber } from './document-number';

test.each([
  { prefix: 'INV-', counter: 7, number: 'INV-0007' },
  { prefix: 'QUO-', counter: 9999, number: 'QUO-9999' },
  { prefix: 'QUO-', counter: 10000, number: 'QUO-10000' },
  { prefix: '', counter: 1, number: '0001' },
])('$prefix with counter $counter is $number', ({ prefix, counter, number }) => {
  expect(documentNumber(prefix, counter)).toBe(number);
});
