import { describe, expect, test } from 'vitest';
import { filterCondition, listConditions, searchCondition } from './list-conditions';

describe('listConditions', () => {
  test.each([
    { what: 'nothing', conditions: [], sql: '', params: [] },
    { what: 'only absent conditions', conditions: [undefined, undefined], sql: '', params: [] },
    {
      what: 'a standing condition',
      conditions: [{ sql: 'p.is_archived = 0' }],
      sql: ' WHERE p.is_archived = 0',
      params: [],
    },
    {
      what: 'a gap between two conditions',
      conditions: [{ sql: 'a = ?', params: [1] }, undefined, { sql: '(b = ? OR c = ?)', params: ['x', 'y'] }],
      sql: ' WHERE a = ? AND (b = ? OR c = ?)',
      params: [1, 'x', 'y'],
    },
  ])('$what', ({ conditions, sql, params }) => {
    expect(listConditions(...conditions)).toEqual({ sql, params });
  });
});

describe('the conditions of a list', () => {
  test.each([
    { what: '"all"', condition: filterCondition('i.status', 'all'), expected: undefined },
    {
      what: '"all" with a rule',
      condition: filterCondition('i.status', 'all', "i.status != 'void'"),
      expected: { sql: "i.status != 'void'" },
    },
    // A chosen value replaces the rule of "all", so "void" shows the void invoices.
    {
      what: 'a chosen value',
      condition: filterCondition('i.status', 'void', "i.status != 'void'"),
      expected: { sql: 'i.status = ?', params: ['void'] },
    },
    { what: 'no search', condition: searchCondition(['p.name', 'p.sku'], undefined), expected: undefined },
    { what: 'an empty search', condition: searchCondition(['p.name', 'p.sku'], ''), expected: undefined },
    {
      what: 'a search with wildcards, as typed',
      condition: searchCondition(['p.name', 'p.sku'], "5%_o'"),
      expected: { sql: '(p.name LIKE ? OR p.sku LIKE ?)', params: ["%5%_o'%", "%5%_o'%"] },
    },
  ])('$what', ({ condition, expected }) => {
    expect(condition).toEqual(expected);
  });
});
