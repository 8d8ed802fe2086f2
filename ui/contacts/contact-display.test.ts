import { describe, expect, test } from 'vitest';
import {
  computedDisplayName,
  contactSectionPath,
  displayNameToSave,
  savedContactPath,
  splitTags,
} from './contact-display';

describe('contact texts', () => {
  test.each([
    ['/suppliers/abc', '/suppliers'],
    ['/suppliers/abc/edit', '/suppliers'],
    ['/customers/abc', '/customers'],
    ['/anything', '/customers'],
  ])('%s belongs to %s', (pathname, section) => {
    expect(contactSectionPath(pathname)).toBe(section);
  });

  test.each([
    ['supplier', '/suppliers/x'],
    ['client', '/customers/x'],
    ['both', '/customers/x'],
  ] as const)('a saved %s opens at %s', (role, path) => {
    expect(savedContactPath('x', role)).toBe(path);
  });

  test.each([
    [' vip, ,monthly', ['vip', 'monthly']],
    ['', []],
    [' , ,', []],
    ['a,a', ['a', 'a']],
    ['Zoë’s, "VIP"', ['Zoë’s', '"VIP"']],
  ])('tags %j', (tags, pieces) => {
    expect(splitTags(tags)).toEqual(pieces);
  });
});

describe('display name', () => {
  test.each([
    { company_name: 'Acme', first_name: 'Ann', last_name: 'Lee', computed: 'Acme' },
    { company_name: '', first_name: 'Ann', last_name: 'Lee', computed: 'Ann Lee' },
    { company_name: '', first_name: '', last_name: 'Lee', computed: 'Lee' },
    { company_name: '', first_name: 'Ann', last_name: '', computed: 'Ann' },
    { company_name: '', first_name: '', last_name: '', computed: '' },
  ])('$company_name|$first_name|$last_name → $computed', ({ computed, ...names }) => {
    expect(computedDisplayName(names)).toBe(computed);
    expect(displayNameToSave({ ...names, display_name: '' })).toBe(computed || 'Unknown');
    expect(displayNameToSave({ ...names, display_name: 'Typed' })).toBe('Typed');
  });
});
