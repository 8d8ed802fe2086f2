// The private world of one test file: its own X display and session bus, and fresh home folders.

import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { start, stop, type Started } from './processes';
import { waitUntil } from './time';

export interface Display {
  readonly env: Record<string, string>;
  readonly close: () => Promise<void>;
}

const kStartMs = 15_000;

// The first line a process wrote to standard output; its warnings go to standard error.
function firstLine(process: Started): string | undefined {
  const out = process.stdout();
  return out.includes('\n') ? out.slice(0, out.indexOf('\n')).trim() : undefined;
}

/** Starts Xvfb on a free display and a session bus, so nothing reaches the user's own. */
export async function openDisplay(): Promise<Display> {
  const runtime = mkdtempSync(join(tmpdir(), 'quorvex-e2e-run-'));
  const xvfb = start('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp']);
  const bus = start('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], {
    env: { ...process.env, XDG_RUNTIME_DIR: runtime },
  });
  try {
    const display = await waitUntil(() => firstLine(xvfb), kStartMs, 'Xvfb to name its display');
    const address = await waitUntil(() => firstLine(bus), kStartMs, 'the session bus to give its address');
    return {
      env: {
        DISPLAY: `:${display}`,
        DBUS_SESSION_BUS_ADDRESS: address,
        XDG_RUNTIME_DIR: runtime,
        NO_AT_BRIDGE: '1',
        WEBKIT_DISABLE_COMPOSITING_MODE: '1',
        GDK_BACKEND: 'x11',
      },
      close: async () => {
        await stop(bus);
        await stop(xvfb);
        rmSync(runtime, { recursive: true, force: true });
      },
    };
  } catch (failure) {
    await stop(bus);
    await stop(xvfb);
    throw failure;
  }
}

export interface Home {
  readonly root: string;
  readonly home: string;
  readonly configHome: string;
  readonly env: Record<string, string>;
  readonly remove: () => void;
}

/** A fresh home with its XDG folders; the desktop and downloads folders exist inside it. */
export function freshHome(): Home {
  const root = mkdtempSync(join(tmpdir(), 'quorvex-e2e-'));
  const home = join(root, 'home');
  const configHome = join(home, '.config');
  for (const folder of [
    configHome,
    join(home, '.local', 'share'),
    join(home, '.cache'),
    join(home, 'Desktop'),
    join(home, 'Downloads'),
  ])
    mkdirSync(folder, { recursive: true });
  writeFileSync(
    join(configHome, 'user-dirs.dirs'),
    'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOWNLOAD_DIR="$HOME/Downloads"\n',
  );
  return {
    root,
    home,
    configHome,
    env: {
      HOME: home,
      XDG_CONFIG_HOME: configHome,
      XDG_DATA_HOME: join(home, '.local', 'share'),
      XDG_CACHE_HOME: join(home, '.cache'),
    },
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}
