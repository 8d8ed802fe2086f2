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
  return pdfText(file, page)
    .split('\n')
    .map((line) => line.replace(/\s+/g, ''))
    .filter(Boolean);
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
    run('pdfinfo', [file])
      .toString()
      .split('\n')
      .map((line) => {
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
  return rows
    .map((row) => {
      const [name, ...rest] = row.trim().split(/\s+/);
      // The columns after the name and type: encoding, emb, sub, uni, object, generation.
      return { name, embedded: rest[rest.length - 5] === 'yes' };
    })
    .sort((a, b) => a.name.localeCompare(b.name));
}

/** The arguments that ask a tool for one page, or for all when none is named. */
const pageRange = (page?: number) => (page === undefined ? [] : ['-f', String(page), '-l', String(page)]);

/** The text of one page (or all of them) in its printed layout. */
export function pdfText(file: string, page?: number): string {
  return run('pdftotext', ['-layout', ...pageRange(page), file, '-']).toString();
}

interface Raster {
  width: number;
  height: number;
  /** RGB triplets, row by row from the top. */
  pixels: Buffer;
}

/** One page (or each of them) drawn at 72 dpi, so that a pixel is a point; one run of pdftoppm. */
function pageRasters(file: string, page?: number): Raster[] {
  const ppm = run('pdftoppm', ['-r', '72', ...pageRange(page), file]);
  const rasters: Raster[] = [];
  // Binary PPMs one after the other: "P6", width, height, maximum, one whitespace, then RGB triplets.
  for (let at = 0; at < ppm.length;) {
    const header = /^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(ppm.subarray(at, at + 64).toString('latin1'));
    if (!header) throw new Error('pdftoppm wrote no PPM image');
    const [width, height] = [Number(header[1]), Number(header[2])];
    const start = at + header[0].length;
    rasters.push({ width, height, pixels: ppm.subarray(start, start + width * height * 3) });
    at = start + width * height * 3;
  }
  return rasters;
}

/** The colour "#RRGGBB" as its three channels. */
const channels = (colour: string) => [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));

/** How many pixels of `pixels[from, to)` have the colour's channels, within a small tolerance. */
function countColour(pixels: Buffer, from: number, to: number, [red, green, blue]: number[]): number {
  let count = 0;
  for (let at = from; at + 2 < to; at += 3) {
    if (
      Math.abs(pixels[at] - red) <= 8 &&
      Math.abs(pixels[at + 1] - green) <= 8 &&
      Math.abs(pixels[at + 2] - blue) <= 8
    )
      count += 1;
  }
  return count;
}

/** How many pixels of the page, drawn at 72 dpi, have the colour "#RRGGBB" (within a small tolerance). */
export function pdfPixelsOfColour(file: string, page: number, colour: string): number {
  const [{ pixels }] = pageRasters(file, page);
  return countColour(pixels, 0, pixels.length, channels(colour));
}

/**
 * For each page, the tops (in points from the page's top edge) of the horizontal lines in "#RRGGBB"
 * that cross half the page or more.
 */
export function pdfRulesOfColour(file: string, colour: string): number[][] {
  const wanted = channels(colour);
  return pageRasters(file).map(({ width, height, pixels }) => {
    const rules: number[] = [];
    for (let y = 0; y < height; y += 1) {
      if (countColour(pixels, y * width * 3, (y + 1) * width * 3, wanted) >= width / 2) rules.push(y);
    }
    return rules;
  });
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

/** The words of one page with their boxes, line by line from the top, each line from the left. */
function pageWords(html: string): PdfWord[] {
  const words = [
    ...html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g),
  ].map(([, xMin, yMin, xMax, yMax, text]) => ({
    text: text.replace(
      /&(amp|lt|gt|quot|apos);|&#(\d+);/g,
      (_, name: string, code: string) => entities[name] ?? String.fromCodePoint(Number(code)),
    ),
    xMin: Number(xMin),
    yMin: Number(yMin),
    xMax: Number(xMax),
    yMax: Number(yMax),
  }));
  // Words of one line can sit a fraction of a point apart (regular beside bold): they read left to right.
  const lines: PdfWord[][] = [];
  for (const word of words.sort((a, b) => a.yMin - b.yMin)) {
    const line = lines.at(-1);
    if (line && word.yMin - line[0].yMin < 2) line.push(word);
    else lines.push([word]);
  }
  return lines.flatMap((line) => line.sort((a, b) => a.xMin - b.xMin));
}

/** The words of one page (or of each page) in reading order; one run of pdftotext. */
function wordsByPage(file: string, page?: number): PdfWord[][] {
  const html = run('pdftotext', ['-bbox', ...pageRange(page), file, '-']).toString();
  return html.split('<page ').slice(1).map(pageWords);
}

/** Every word of one page with its box, line by line from the top, each line from the left. */
export function pdfWords(file: string, page: number): PdfWord[] {
  return wordsByPage(file, page)[0];
}

/** The words of each page, as `pdfWords` gives them. */
export function pdfWordsOfPages(file: string): PdfWord[][] {
  return wordsByPage(file);
}
