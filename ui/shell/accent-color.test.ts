// @vitest-environment jsdom
import { describe, expect, test } from 'vitest';
import { applyAccentColor, drawnAccentColor, hexToHslString, relativeLuminance } from './accent-color';

const dark = '222 21% 6.5%';
const white = '0 0% 100%';

describe('accent colour conversions', () => {
  test.each([
    { hex: '#007AFF', drawn: '#007aff', hsl: '211 100% 50%', luminance: 0.2114, onAccent: white },
    { hex: '007AFF', drawn: '#007aff', hsl: '211 100% 50%', luminance: 0.2114, onAccent: white },
    { hex: '#FFF', drawn: '#ffffff', hsl: '0 0% 100%', luminance: 1, onAccent: dark },
    { hex: '#000000', drawn: '#000000', hsl: '0 0% 0%', luminance: 0, onAccent: white },
    { hex: '#bcbcbc', drawn: '#bcbcbc', hsl: '0 0% 74%', luminance: 0.5029, onAccent: dark },
    { hex: '#bbbbbb', drawn: '#bbbbbb', hsl: '0 0% 73%', luminance: 0.4969, onAccent: white },
    { hex: '#12345678', drawn: '#123456', hsl: '210 65% 20%', luminance: 0.0326, onAccent: white },
    { hex: '#abcd', drawn: '#abcdab', hsl: '120 25% 74%', luminance: 0.5526, onAccent: dark },
    { hex: '#D4A017', drawn: '#d4a017', hsl: '43 80% 46%', luminance: 0.392, onAccent: white },
    { hex: '#FF0001', drawn: '#ff0001', hsl: '360 100% 50%', luminance: 0.2126, onAccent: white },
    // Each pair is read up to its first non-hex character: 01, 02, 03.
    { hex: '#1g2h3i', drawn: '#010203', hsl: '210 50% 1%', luminance: 0.00056, onAccent: white },
  ])('$hex', ({ hex, drawn, hsl, luminance, onAccent }) => {
    expect(drawnAccentColor(hex)).toBe(drawn);
    expect(hexToHslString(hex)).toBe(hsl);
    expect(relativeLuminance(hex)).toBeCloseTo(luminance, 4);
    applyAccentColor(hex);
    expect(document.documentElement.style.getPropertyValue('--primary-foreground')).toBe(onAccent);
  });

  // Texts that name no colour fall back to the default accent instead of writing NaN into the tokens.
  test.each(['', '#', 'zz0000', '#12g456', 'red'])('%j falls back to #007AFF', (hex) => {
    expect(drawnAccentColor(hex)).toBe('#007aff');
    expect(hexToHslString(hex)).toBe('211 100% 50%');
    expect(relativeLuminance(hex)).toBeCloseTo(0.2114, 4);
  });
});

describe('applyAccentColor', () => {
  test('writes the accent into every accent token on the document element', () => {
    applyAccentColor('#D4A017');
    const style = document.documentElement.style;
    const written = ['--primary', '--ring', '--sidebar-primary', '--sidebar-ring', '--chart-1'].map((token) =>
      style.getPropertyValue(token),
    );
    expect(written).toEqual(Array(5).fill('43 80% 46%'));
    expect(style.getPropertyValue('--sidebar-primary-foreground')).toBe(white);
  });

  test('an unreadable accent writes the default accent, never NaN', () => {
    applyAccentColor('not a colour');
    expect(document.documentElement.style.getPropertyValue('--primary')).toBe('211 100% 50%');
    expect(document.documentElement.style.cssText).not.toContain('NaN');
  });
});
