export const fallbackAccentColor = '#007AFF';

const darkOnAccent = '222 21% 6.5%';
const lightOnAccent = '0 0% 100%';

type Channels = [red: number, green: number, blue: number];

/**
 * Reads an accent text as three 0–1 channels: the first "#" is dropped, three characters are doubled,
 * other lengths are repeated and cut to six, and each pair is read up to its first non-hex character.
 * Null when a pair starts with a non-hex character (so also for the empty text).
 */
function readChannels(hex: string): Channels | null {
  const digits = hex.replace('#', '');
  if (digits.length === 0) return null;
  const six = digits.length === 3 ? [...digits].map((c) => c + c).join('') : digits.repeat(6).slice(0, 6);
  const channels = [0, 2, 4].map((at) => /^[0-9a-f]+/i.exec(six.slice(at, at + 2))?.[0]);
  if (channels.some((pair) => pair === undefined)) return null;
  return channels.map((pair) => parseInt(pair!, 16) / 255) as Channels;
}

// A text that is no colour at all is drawn as the default accent rather than as NaN tokens.
function channelsOrFallback(hex: string): Channels {
  return readChannels(hex) ?? readChannels(fallbackAccentColor)!;
}

/** The colour an accent text is drawn in, as "#rrggbb"; the default accent's for a text that names none. */
export function drawnAccentColor(hex: string): string {
  const pairs = channelsOrFallback(hex).map((channel) =>
    Math.round(channel * 255)
      .toString(16)
      .padStart(2, '0'),
  );
  return `#${pairs.join('')}`;
}

function hueOf([r, g, b]: Channels, max: number, d: number): number {
  if (d === 0) return 0;
  let sextant: number;
  if (max === r) sextant = ((g - b) / d) % 6;
  else if (max === g) sextant = (b - r) / d + 2;
  else sextant = (r - g) / d + 4;
  const hue = sextant * 60;
  return hue < 0 ? hue + 360 : hue;
}

/** The colour as a bare HSL triplet such as "211 100% 50%"; the hue may come out as 360. */
export function hexToHslString(hex: string): string {
  const channels = channelsOrFallback(hex);
  const max = Math.max(...channels);
  const min = Math.min(...channels);
  const d = max - min;
  const lightness = (max + min) / 2;
  const saturation = d === 0 ? 0 : d / (1 - Math.abs(2 * lightness - 1));
  return `${Math.round(hueOf(channels, max, d))} ${Math.round(saturation * 100)}% ${Math.round(lightness * 100)}%`;
}

function linear(channel: number): number {
  return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
}

/** Relative luminance from 0 (black) to 1 (white). */
export function relativeLuminance(hex: string): number {
  const [r, g, b] = channelsOrFallback(hex).map(linear);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/** Writes the accent on the document element's own style, so it outranks both token sets. */
export function applyAccentColor(hex: string): void {
  const accent = hexToHslString(hex);
  const onAccent = relativeLuminance(hex) > 0.5 ? darkOnAccent : lightOnAccent;
  const style = document.documentElement.style;
  style.setProperty('--primary', accent);
  style.setProperty('--primary-foreground', onAccent);
  style.setProperty('--ring', accent);
  style.setProperty('--sidebar-primary', accent);
  style.setProperty('--sidebar-ring', accent);
  style.setProperty('--chart-1', accent);
  style.setProperty('--sidebar-primary-foreground', onAccent);
}
