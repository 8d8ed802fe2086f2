// Real X key and mouse events on the program's window (xdotool), as a person's keyboard and mouse
// give them: they go through GTK and WebKit's own event handling, which WebDriver's synthesised
// input skips, so they show faults it hides (keys lost when a click follows at once, a double click).

import type { WebElement } from 'selenium-webdriver';

import type { App } from './app';
import { start, stop } from './processes';
import { withTimeout } from './time';

const kXdotoolMs = 30_000;

/** One step of a person's hands; the steps of one `perform` follow each other without a pause. */
export type RealStep =
  /** Types the text, `delayMs` between keys (25 unless given). */
  | { type: string; delayMs?: number }
  /** An X key name: "Tab", "Return", "ctrl+a". */
  | { key: string }
  /** Moves the pointer to the element's centre and clicks once, or `count` times `intervalMs` apart. */
  | { click: WebElement; count?: number; intervalMs?: number }
  /** Presses across the element's middle at `from`, moves to `to` and releases there (fractions of its width). */
  | { drag: WebElement; from: number; to: number };

export interface ScreenPoint {
  x: number;
  y: number;
}

async function xdotool(env: Record<string, string>, args: string[]): Promise<string> {
  const run = start('xdotool', args, { env: { ...process.env, ...env } });
  try {
    const code = await withTimeout(run.exited, kXdotoolMs, `xdotool ${args[0]}`);
    if (code !== 0) throw new Error(`xdotool ${args.join(' ')} ended with ${code}: ${run.output()}`);
    return run.stdout();
  } finally {
    await stop(run);
  }
}

// X key names of the characters the tests type.
const namedKeys: Record<string, string> = { ' ': 'space', '.': 'period', ',': 'comma', '-': 'minus' };

function keyName(character: string): string {
  if (/^[A-Za-z0-9]$/.test(character)) return character;
  const name = namedKeys[character];
  if (!name) throw new Error(`no X key name for ${JSON.stringify(character)}`);
  return name;
}

// Runs in the page: a point across the element's middle (arguments[1] of its width from its left
// edge) in the web view, and how far the view sits below the window's top (the menu bar; the view
// is as wide as the window).
const pointScript = `
  const rect = arguments[0].getBoundingClientRect();
  return { x: rect.left + rect.width * arguments[1], y: rect.top + rect.height / 2, viewHeight: innerHeight };
`;

/** The keyboard and mouse of the display the program runs on, aimed at its window. */
export class RealInput {
  private constructor(
    private readonly app: App,
    private readonly window: string,
  ) {}

  /**
   * Finds the program's window and gives it the keyboard focus. Without a window manager there is no
   * window activation; focusing the window is what a click on it would do.
   */
  static async on(app: App): Promise<RealInput> {
    const found = await xdotool(app.displayEnv, ['search', '--onlyvisible', '--name', '^Quorvex$']);
    const window = found.trim().split('\n')[0];
    if (!window) throw new Error('no visible Quorvex window on the display');
    await xdotool(app.displayEnv, ['windowfocus', window]);
    return new RealInput(app, window);
  }

  /** Where the element's centre is on the screen, or the point `across` its width on the line through it. */
  async pointOf(element: WebElement, across = 0.5): Promise<ScreenPoint> {
    const [geometry, inPage] = await Promise.all([
      xdotool(this.app.displayEnv, ['getwindowgeometry', '--shell', this.window]),
      this.app.script<{ x: number; y: number; viewHeight: number }>(pointScript, element, across),
    ]);
    const value = (name: string) => Number(new RegExp(`^${name}=(-?\\d+)$`, 'm').exec(geometry)?.[1]);
    const menuBar = value('HEIGHT') - inPage.viewHeight;
    return { x: Math.round(value('X') + inPage.x), y: Math.round(value('Y') + menuBar + inPage.y) };
  }

  /** Runs the steps in one go, as one person's hands would; answers once the last event is sent. */
  async perform(...steps: RealStep[]): Promise<void> {
    const args: string[] = [];
    for (const step of steps) {
      // "type" takes every argument after it as text, so the keys go one by one: other steps may follow.
      if ('type' in step) args.push('key', '--delay', String(step.delayMs ?? 25), ...[...step.type].map(keyName));
      else if ('key' in step) args.push('key', step.key);
      else if ('drag' in step) {
        const [from, to] = [await this.pointOf(step.drag, step.from), await this.pointOf(step.drag, step.to)];
        const middle = Math.round((from.x + to.x) / 2);
        args.push('mousemove', String(from.x), String(from.y), 'mousedown', '1');
        args.push('mousemove', String(middle), String(to.y), 'mousemove', String(to.x), String(to.y), 'mouseup', '1');
      } else {
        const { x, y } = await this.pointOf(step.click);
        const { count = 1, intervalMs = 0 } = step;
        // No --sync: it waits for the pointer to move, forever when it already is there. The X server
        // takes the move before the click that follows it on the same connection.
        args.push('mousemove', String(x), String(y));
        args.push('click', '--repeat', String(count), '--delay', String(intervalMs), '1');
      }
    }
    await xdotool(this.app.displayEnv, args);
  }
}
