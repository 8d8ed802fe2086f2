// The window and what it serves: title and size, the entry page from the application's scheme for
// every route, and no way for a frame to leave the application's own pages.

import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';

import { afterAll, beforeAll, describe, expect, test } from 'vitest';

import { App, useDisplay } from './harness';

const display = useDisplay();
let app: App;
let server: Server;
let foreign: string;
const foreignRequests: string[] = [];

beforeAll(async () => {
  server = createServer((request, response) => {
    foreignRequests.push(request.url ?? '');
    response.end('<p>foreign</p>');
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  foreign = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  app = await App.start(display);
  await app.waitForInterface();
});

afterAll(async () => {
  await app?.stop();
  await new Promise((resolve) => server?.close(resolve));
});

// Runs in the page: what the scheme answers for a path.
const fetchScript = `
  const [path, done] = arguments;
  fetch(path).then(async (response) => done({ type: response.headers.get('content-type'), text: await response.text() }),
    (error) => done({ error: String(error) }));
`;

describe('the window', () => {
  test('is titled Quorvex and opens at 1280 x 800', async () => {
    expect(await app.invoke('plugin:window|title')).toEqual({ ok: true, value: 'Quorvex' });
    const rect = await app.driver.manage().window().getRect();
    expect([rect.width, rect.height]).toEqual([1280, 800]);
  });

  test('shows the entry page from the application scheme, its root element dark', async () => {
    expect(await app.driver.getCurrentUrl()).toBe('quorvex://localhost/');
    const entry = await app.driver.executeAsyncScript<{ type: string; text: string }>(fetchScript, '/');
    expect(entry.type).toBe('text/html');
    const rootClass = await app.script<string>(
      'return new DOMParser().parseFromString(arguments[0], "text/html").documentElement.className',
      entry.text,
    );
    expect(rootClass.split(' ')).toContain('dark');
  });

  test('answers a route path with the entry page, and the interface starts there', async () => {
    const entry = await app.driver.executeAsyncScript<{ text: string }>(fetchScript, '/');
    const route = await app.driver.executeAsyncScript<{ type: string; text: string }>(fetchScript, '/invoices/abc');
    expect(route).toEqual({ type: 'text/html', text: entry.text });
    await app.driver.get('quorvex://localhost/invoices/abc');
    await app.waitForInterface();
    expect(await app.script<string>('return location.pathname')).toBe('/invoices/abc');
    expect(await app.invoke('plugin:app|name')).toEqual({ ok: true, value: 'Quorvex' });
  });
});

describe('navigation', () => {
  // A bridge round trip after each attempt: the navigation's policy was decided before it answered.
  test.each([
    ['the main frame', 'location.href = arguments[0] + "/main";'],
    [
      'a frame of the page',
      'const frame = document.createElement("iframe"); frame.src = arguments[0] + "/frame"; document.body.append(frame);',
    ],
    ['a new window', 'window.open(arguments[0] + "/window");'],
  ])('%s may not go to another origin', async (_, attempt) => {
    await app.script(attempt, foreign);
    expect(await app.invoke('plugin:app|name')).toEqual({ ok: true, value: 'Quorvex' });
    expect(await app.driver.getCurrentUrl()).toMatch(/^quorvex:\/\/localhost\//);
    expect(foreignRequests).toEqual([]);
  });
});
