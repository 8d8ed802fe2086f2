import { expect, test } from 'vitest';
import { capitalised } from './capitalised';

test.each([
  ['client', 'Client'],
  ['both', 'Both'],
  ['', ''],
  ['all', 'All'],
  ['partiallyReceived', 'PartiallyReceived'],
])('the stored word %j reads %j', (word, label) => {
  expect(capitalised(word)).toBe(label);
});
