// Reads a PDF file the way a person's PDF viewer would, with poppler's command-line tools.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const run = (tool: string, args: string[]) => execFileSync(tool, args, { maxBuffer: 64 * 1024 * 1024 });

/** Writes the bytes to a file of their own in a fresh temporary folder and answers its path. */
export function pdfFile(bytes: Uint8Array): string {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'quorvex-pdf-')), 'document.pdf');
  writeFileSync(file, bytes);
  return file;
}

/** The page's text lines without blanks: letter-spaced labels read whole ("BILLEDTO"). */
export function pdfLines(file: string, page?: number): string[] {
  return pdfText(file, page).split('\n').map((line) => line.replace(/\s+/g, '')).filter(Boolean);
}

/**
 * The fragments that appear in this order, each on the line of the one before or below it; compare
 * with the list itself, so a missing or misplaced fragment is named in the failure.
 */
export function fragmentsInOrder(lines: readonly string[], fragments: readonly string[]): string[] {
  let from = 0;
  return fragments.filter((fragment) => {
    const at = lines.findIndex((line, index) => index >= from && line.includes(fragment));
    if (at >= 0) from = at;
    return at >= 0;
  });
}

export interface PdfInfo {
  pages: number;
  /** Width and height of the first page in points, as pdfinfo prints them ("595.28 x 841.89"). */
  pageSize: string;
  title: string;
}

export function pdfInfo(file: string): PdfInfo {
  const lines = new Map(
    run('pdfinfo', [file]).toString().split('\n').map((line) => {
      const colon = line.indexOf(':');
      return [line.slice(0, colon), line.slice(colon + 1).trim()] as const;
    }),
  );
  return {
    pages: Number(lines.get('Pages')),
    pageSize: /^([\d.]+ x [\d.]+) pts/.exec(lines.get('Page size') ?? '')?.[1] ?? '',
    title: lines.get('Title') ?? '',
  };
}

/** Each font's name and whether it is embedded, by name. */
export function pdfFonts(file: string): { name: string; embedded: boolean }[] {
  const rows = run('pdffonts', [file]).toString().trim().split('\n').slice(2);
  return rows.map((row) => {
    const [name, ...rest] = row.trim().split(/\s+/);
    // The columns after the name and type: encoding, emb, sub, uni, object, generation.
    return { name, embedded: rest[rest.length - 5] === 'yes' };
  }).sort((a, b) => a.name.localeCompare(b.name));
}

/** The text of one page (or all of them) in its printed layout. */
export function pdfText(file: string, page?: number): string {
  const pages = page === undefined ? [] : ['-f', String(page), '-l', String(page)];
  return run('pdftotext', ['-layout', ...pages, file, '-']).toString();
}

interface Raster {
  width: number;
  height: number;
  /** RGB triplets, row by row from the top. */
  pixels: Buffer;
}

/** The page drawn at 72 dpi, so that a pixel is a point. */
function pageRaster(file: string, page: number): Raster {
  const ppm = run('pdftoppm', ['-r', '72', '-f', String(page), '-l', String(page), file]);
  // Binary PPM: "P6", width, height, maximum, one whitespace, then RGB triplets.
  const header = /^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(ppm.subarray(0, 64).toString('latin1'));
  if (!header) throw new Error('pdftoppm wrote no PPM image');
  return { width: Number(header[1]), height: Number(header[2]), pixels: ppm.subarray(header[0].length) };
}

/** A test of whether the pixel at an offset has the colour "#RRGGBB", within a small tolerance. */
function colourTest(pixels: Buffer, colour: string): (offset: number) => boolean {
  const [red, green, blue] = [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));
  return (offset) =>
    Math.abs(pixels[offset] - red) <= 8 && Math.abs(pixels[offset + 1] - green) <= 8 && Math.abs(pixels[offset + 2] - blue) <= 8;
}

/** How many pixels of the page, drawn at 72 dpi, have the colour "#RRGGBB" (within a small tolerance). */
export function pdfPixelsOfColour(file: string, page: number, colour: string): number {
  const { pixels } = pageRaster(file, page);
  const hasColour = colourTest(pixels, colour);
  let count = 0;
  for (let offset = 0; offset + 2 < pixels.length; offset += 3) {
    if (hasColour(offset)) count += 1;
  }
  return count;
}

/** The tops, in points from the page's top edge, of the horizontal lines in "#RRGGBB" that cross half the page or more. */
export function pdfRulesOfColour(file: string, page: number, colour: string): number[] {
  const { width, height, pixels } = pageRaster(file, page);
  const hasColour = colourTest(pixels, colour);
  const rules: number[] = [];
  for (let y = 0; y < height; y += 1) {
    let count = 0;
    for (let x = 0; x < width; x += 1) if (hasColour((y * width + x) * 3)) count += 1;
    if (count >= width / 2) rules.push(y);
  }
  return rules;
}

export interface PdfWord {
  text: string;
  /** Left, top, right and bottom edges in points from the page's top-left corner. */
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

const entities: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

/** Every word of one page with its box, line by line from the top, each line from the left. */
export function pdfWords(file: string, page: number): PdfWord[] {
  const html = run('pdftotext', ['-bbox', '-f', String(page), '-l', String(page), file, '-']).toString();
  const words = [...html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
    ([, xMin, yMin, xMax, yMax, text]) => ({
      text: text.replace(/&(amp|lt|gt|quot|apos);|&#(\d+);/g, (_, name: string, code: string) => entities[name] ?? String.fromCodePoint(Number(code))),
      xMin: Number(xMin),
      yMin: Number(yMin),
      xMax: Number(xMax),
      yMax: Number(yMax),
    }),
  );
  // Words of one line can sit a fraction of a point apart (regular beside bold): they read left to right.
  const lines: PdfWord[][] = [];
  for (const word of words.sort((a, b) => a.yMin - b.yMin)) {
    const line = lines.at(-1);
    if (line && word.yMin - line[0].yMin < 2) line.push(word);
    else lines.push([word]);
  }
  return lines.flatMap((line) => line.sort((a, b) => a.xMin - b.xMin));
}
