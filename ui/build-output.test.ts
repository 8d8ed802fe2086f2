import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, test } from 'vitest';

// Checks what `npm run build` wrote: the files that the executable embeds and serves.
const dist = fileURLToPath(new URL('../dist', import.meta.url));
const read = (file: string) => readFileSync(path.join(dist, file), 'utf8');

let files: string[] = [];
let script = '';
let stylesheet = '';

beforeAll(() => {
  if (!existsSync(path.join(dist, 'index.html'))) throw new Error(`${dist} has no build: run npm run build first`);
  files = readdirSync(dist, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(dist, path.join(entry.parentPath, entry.name)))
    .sort();
  script = files.find((file) => file.endsWith('.js')) ?? '';
  stylesheet = files.find((file) => file.endsWith('.css')) ?? '';
});

describe('built interface', () => {
  test('is exactly the entry page, one script, one stylesheet and the two images', () => {
    expect(script).toMatch(/^assets\/index-[\w-]{8}\.js$/);
    expect(stylesheet).toMatch(/^assets\/index-[\w-]{8}\.css$/);
    expect(files).toEqual([script, stylesheet, 'favicon.svg', 'index.html', 'logo.svg'].sort());
  });

  test('the entry page is dark from the start and loads the script, then the stylesheet', () => {
    const page = read('index.html').replace(/\s+/g, ' ');
    expect(page).toMatch(/^<!doctype html> <html lang="en" class="dark"> <head>/i);
    const head = page.slice(page.indexOf('<head>'), page.indexOf('</head>'));
    const tags = [...head.matchAll(/<(meta|link|title|script)\b[^>]*>/g)].map((match) => match[0]);
    // The window's title is the native one: the page sets none.
    expect(tags).toEqual([
      '<meta charset="UTF-8" />',
      '<link rel="icon" type="image/svg+xml" href="/favicon.svg" />',
      '<meta name="viewport" content="width=device-width, initial-scale=1.0" />',
      `<script type="module" crossorigin src="/${script}">`,
      `<link rel="stylesheet" crossorigin href="/${stylesheet}">`,
    ]);
    expect(page).toMatch(/<body> <div id="root"><\/div> <\/body> <\/html>\s*$/);
    expect(page).not.toMatch(/<style|<script>/);
  });

  test('the web-font import is the first rule of the stylesheet', () => {
    const firstRule = read(stylesheet).match(/^@import\s*(?:url\()?["']([^"']+)["']\)?;/);
    expect(firstRule).not.toBeNull();
    const fonts = new URL(firstRule![1]).searchParams;
    expect(fonts.getAll('family')).toEqual([
      'Inter:wght@300;400;500;600;700',
      'Space Grotesk:wght@400;500;600;700',
      'Space Mono:wght@400;700',
    ]);
    expect(fonts.get('display')).toBe('swap');
  });
});
