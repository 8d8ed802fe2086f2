import { describe, expect, test } from 'vitest';
import { pageLimitOffset } from './list-query';

describe('page arithmetic', () => {
  test.each([
    { params: {}, limit: 50, offset: 0 },
    { params: { page: 2, pageSize: 25 }, limit: 25, offset: 25 },
    { params: { page: 3 }, limit: 50, offset: 100 },
  ])('$params reads $limit rows from $offset', ({ params, limit, offset }) => {
    expect(pageLimitOffset(params)).toEqual({ limit, offset });
  });
});
