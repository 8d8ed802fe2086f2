// The page bridge on the real program: commands round-trip, the permission table and the scopes
// refuse with their exact texts, only the application's own frames reach the commands, the
// page's alert and confirm are replaced, and no frame raises a native box.

import { existsSync, linkSync, mkdirSync, readFileSync, readdirSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { beforeAll, describe, expect, test } from 'vitest';

import { holdWriteLock, prepareDatabase, useSession, waitUntil, type App } from './harness';

const session = useSession();
let app: App;

beforeAll(() => void (app = session.app));

const db = 'sqlite:brellin.db';
const bytes = (text: string) => new TextEncoder().encode(text);
const pathHeader = (path: string) => ({ headers: { path: encodeURIComponent(path) } });

describe('SQL commands', () => {
  test('load, execute and select round-trip through the database file', async () => {
    expect(await app.invoke('plugin:sql|load', { db })).toEqual({ ok: true, value: db });
    const name = 'Tools, "Parts" & Ünïcode';
    const inserted = await app.invoke('plugin:sql|execute', {
      db,
      query: 'INSERT INTO categories (id, name, created_at) VALUES (?, ?, ?)',
      values: ['cat-e2e', name, '2026-03-05T10:00:00.000Z'],
    });
    expect(inserted).toMatchObject({ ok: true, value: [1, expect.any(Number)] });
    expect(
      await app.invoke('plugin:sql|select', {
        db,
        query: 'SELECT name, sort_order, ? AS n, ? AS z FROM categories WHERE id = ?',
        values: [25, null, 'cat-e2e'],
      }),
    ).toEqual({ ok: true, value: [{ name, sort_order: 0, n: 25, z: null }] });
    expect(await app.select('SELECT name FROM categories WHERE id = ?', ['cat-e2e'])).toEqual([{ name }]);
  });

  test('a row keeps the order of the result columns', async () => {
    // Read inside the page: WebDriver's own transport does not keep the order of an object's keys.
    const keys = await app.driver.executeAsyncScript<string[]>(`
      const done = arguments[arguments.length - 1];
      window.__QUORVEX_IPC__.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', values: [],
        query: "SELECT x'00ff' AS b, NULL AS n, 1.5 AS f, 'é' AS t, 2 AS a, 'z' AS \\"Zoë's col\\"" })
        .then((rows) => done(Object.keys(rows[0])), (error) => done([String(error)]));
    `);
    expect(keys).toEqual(['b', 'n', 'f', 't', 'a', "Zoë's col"]);
  });

  test("statements waiting for a lock held elsewhere do not hold up the page's files", async () => {
    await prepareDatabase(app.home.configHome, ['CREATE TABLE waiting (n)']);
    const release = await holdWriteLock(app.home.configHome);
    let asset: unknown;
    try {
      // More waiting statements than the program has workers, then a file of the page.
      asset = await app.driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        let settled = 0;
        window.__waiting = Promise.allSettled(Array.from({ length: 40 }, (_, n) =>
          window.__QUORVEX_IPC__.invoke('plugin:sql|execute',
            { db: 'sqlite:brellin.db', query: 'INSERT INTO waiting VALUES (?)', values: [n] })
            .finally(() => { settled += 1; })));
        fetch('/favicon.svg?' + Date.now()).then((response) => done({ status: response.status, settled }),
          (error) => done({ error: String(error) }));
      `);
    } finally {
      await release();
    }
    expect(asset).toEqual({ status: 200, settled: 0 });
    const outcomes = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      window.__waiting.then((all) => done(all.map((outcome) => outcome.status)));
    `);
    expect(outcomes).toEqual(Array(40).fill('fulfilled'));
    expect(await app.select('SELECT COUNT(*) AS n FROM waiting')).toEqual([{ n: 40 }]);
  });

  // Built in the page: the driver's transport would not carry a lone surrogate.
  test('half an emoji in any text arrives as U+FFFD, in execute and select alike', async () => {
    const answers = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const ipc = window.__QUORVEX_IPC__;
      const db = 'sqlite:brellin.db';
      const high = String.fromCharCode(0xd83d);
      const low = String.fromCharCode(0xde00);
      Promise.all([
        ipc.invoke('plugin:sql|execute', { db, values: ['cat-half', 'Tools ' + high, 'now'],
          query: 'INSERT INTO categories (id, name, created_at) VALUES (?, ?, ?)' }),
        ipc.invoke('plugin:sql|select', { db, values: [low + high + low, high + low],
          query: "SELECT ? AS v, ? AS pair, '" + high + "' AS q" }),
      ]).then(done, (error) => done({ error }));
    `);
    expect(answers).toEqual([[1, expect.any(Number)], [{ v: '\ufffd😀', pair: '😀', q: '\ufffd' }]]);
    expect(await app.select("SELECT name FROM categories WHERE id = 'cat-half'")).toEqual([{ name: 'Tools \ufffd' }]);
  });

  test('arguments nested too deep are refused', async () => {
    const outcome = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      let values = [];
      for (let level = 0; level < 64; level += 1) values = [values];
      window.__QUORVEX_IPC__.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', query: 'SELECT ? AS v', values })
        .then(done, (error) => done(error));
    `);
    expect(outcome).toBe(
      'invalid arguments for command plugin:sql|select: the arguments are nested deeper than 64 levels',
    );
  });

  test('a text holding a NUL is answered at once, however often, and the pool stays whole', async () => {
    const outcomes = await app.driver.executeAsyncScript<string[]>(`
      const done = arguments[arguments.length - 1];
      const send = (query) => window.__QUORVEX_IPC__.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', query, values: [] });
      Promise.allSettled(Array.from({ length: 12 }, () => send('SELECT 1 AS a;\\u0000 SELECT 2')))
        .then((all) => send('SELECT 3 AS b').then((rows) => done([...all.map((one) => String(one.reason)), JSON.stringify(rows)])));
    `);
    expect(outcomes).toEqual([...Array(12).fill('query text holds a NUL character'), '[{"b":3}]']);
  });

  test('a page script can neither change the schema nor leave a transaction open', async () => {
    const refused = 'error returned from database: (code: 23) not authorized';
    for (const query of [
      "CREATE TRIGGER keep AFTER INSERT ON invoices BEGIN UPDATE invoices SET notes = 'x'; END",
      'DROP INDEX idx_invoices_status',
      'ALTER TABLE invoices RENAME TO old_invoices',
      'ALTER TABLE invoices ADD COLUMN extra',
      'CREATE TABLE extra (x)',
      'CREATE VIEW extra AS SELECT 1',
      'CREATE TEMP TRIGGER keep AFTER INSERT ON main.categories BEGIN DELETE FROM main.categories; END',
      "ATTACH '' AS extra",
      'BEGIN IMMEDIATE',
    ]) {
      expect(await app.invoke('plugin:sql|execute', { db, query, values: [] }), query).toEqual({
        ok: false,
        errorType: 'string',
        error: refused,
      });
    }
    const saves = await app.driver.executeAsyncScript<string[]>(`
      const done = arguments[arguments.length - 1];
      Promise.allSettled(Array.from({ length: 12 }, (_, n) => window.__QUORVEX_IPC__.invoke('plugin:sql|execute', {
        db: 'sqlite:brellin.db', values: ['cat-at-once-' + n, 'At once ' + n, '2026-03-05T10:00:00.000Z'],
        query: 'INSERT INTO categories (id, name, created_at) VALUES (?, ?, ?)' })))
        .then((all) => done(all.map((one) => one.status)));
    `);
    expect(saves).toEqual(Array(12).fill('fulfilled'));
    expect(await app.select("SELECT type, name FROM sqlite_schema WHERE name LIKE '%extra%' OR name = 'keep'")).toEqual(
      [],
    );
    expect(await app.select("SELECT count(*) AS n FROM categories WHERE id LIKE 'cat-at-once-%'")).toEqual([{ n: 12 }]);
  });

  test('a failing statement rejects with the database text', async () => {
    const outcome = await app.invoke('plugin:sql|select', { db, query: 'SELECT * FROM no_such_table', values: [] });
    expect(outcome).toEqual({
      ok: false,
      errorType: 'string',
      error: expect.stringMatching(/^error returned from database: \(code: 1\) no such table: no_such_table/),
    });
  });
});

describe('the permission table', () => {
  test.each([
    ['plugin:sql|close', { db }, 'Command plugin:sql|close not allowed by ACL'],
    ['plugin:fs|read_file', { path: '/etc/passwd' }, 'Command plugin:fs|read_file not allowed by ACL'],
    ['plugin:dialog|open', {}, 'Command plugin:dialog|open not allowed by ACL'],
    ['plugin:sql|selct', { db }, 'Command plugin:sql|selct not allowed by ACL'],
    ['plugin:window|set_size', { width: 10, height: 10 }, 'Command plugin:window|set_size not allowed by ACL'],
    ['plugin:window|close', {}, 'Command plugin:window|close not allowed by ACL'],
    ['plugin:path|join', { paths: ['a', 'b'] }, 'Command plugin:path|join not found'],
    ['plugin:fs|open', { path: '/tmp/x' }, 'Command plugin:fs|open not found'],
  ])('%s is refused', async (command, args, text) => {
    expect(await app.invoke(command, args)).toEqual({ ok: false, error: text, errorType: 'string' });
  });

  // Built in the page: the driver's transport would not carry a lone surrogate.
  test.each([
    [
      'a NUL and more after a name',
      "'plugin:sql|select\\u0000x'",
      'Command plugin:sql|select\u0000x not allowed by ACL',
    ],
    [
      'a NUL and another name',
      "'plugin:dialog|save\\u0000open'",
      'Command plugin:dialog|save\u0000open not allowed by ACL',
    ],
    [
      'a lone surrogate',
      "'plugin:sql|select' + String.fromCharCode(0xd800)",
      'Command plugin:sql|select\ufffd not allowed by ACL',
    ],
    [
      'a NUL in a binary call',
      "'plugin:fs|write_file\\u0000x'",
      'Command plugin:fs|write_file\u0000x not allowed by ACL',
    ],
  ])('a command name with %s is refused', async (_, name, text) => {
    const outcome = await app.driver.executeAsyncScript(
      `
      const done = arguments[arguments.length - 1];
      const name = ${name};
      const args = name.startsWith('plugin:fs') ? new Uint8Array([1]) : { db: 'sqlite:brellin.db', query: 'SELECT 1', values: [] };
      window.__QUORVEX_IPC__.invoke(name, args, { headers: { path: encodeURIComponent(arguments[0]) } })
        .then((value) => done({ value }), (error) => done({ error }));
    `,
      join(app.home.home, 'named.bin'),
    );
    expect(outcome).toEqual({ error: text });
    expect(existsSync(join(app.home.home, 'named.bin'))).toBe(false);
  });

  test('the database stays open after a refused close', async () => {
    await app.invoke('plugin:sql|close', { db });
    expect(await app.invoke('plugin:sql|select', { db, query: 'SELECT 1 AS one', values: [] })).toEqual({
      ok: true,
      value: [{ one: 1 }],
    });
  });

  test.each([
    ['plugin:window|title', 'Quorvex'],
    ['plugin:window|inner_size', { width: 1280, height: 800 }],
    ['plugin:window|is_resizable', true],
    ['plugin:window|get_all_windows', ['main']],
    ['plugin:webview|get_all_webviews', [{ label: 'main', windowLabel: 'main' }]],
    ['plugin:app|name', 'Quorvex'],
    ['plugin:app|version', '1.0.0'],
    ['plugin:app|identifier', 'za.co.quorvex.app'],
  ])('%s answers about the window "main"', async (command, value) => {
    expect(await app.invoke(command)).toEqual({ ok: true, value });
  });
});

describe('frames', () => {
  // Each frame reports to the page what its own direct calls answered.
  const frameScript = (path: string) => `
    const post = (command, args) => window.webkit.messageHandlers.quorvexIpc
      .postMessage({ command, payload: JSON.stringify({ args }) });
    Promise.allSettled([
      post('plugin:sql|execute', { db: 'sqlite:brellin.db', query: "INSERT INTO categories (id, name, created_at) VALUES ('cat-frame', 'x', 'now')", values: [] }),
      fetch('quorvex://localhost/__quorvex_ipc__/plugin%3Afs%7Cwrite_file', { method: 'POST', body: new Uint8Array([1]),
        headers: { path: encodeURIComponent(${JSON.stringify(path)}) } }).then((response) => response.text()),
    ]).then((outcomes) => parent.postMessage({ bridge: !!window.__QUORVEX_IPC__,
      outcomes: outcomes.map((o) => o.status === 'fulfilled' ? String(o.value) : String(o.reason)) }, '*'));
  `;

  test.each([
    ['a sandboxed srcdoc frame', 'srcdoc'],
    ['a sandboxed blob: frame', 'blob'],
  ])('%s reaches no command', async (_, kind) => {
    const target = join(app.home.home, `from-${kind}.bin`);
    const report = await app.driver.executeAsyncScript<{ bridge: boolean; outcomes: string[] }>(
      `
      const [kind, script, done] = arguments;
      const html = '<script>' + script + '<' + '/script>';
      const frame = document.createElement('iframe');
      frame.sandbox = 'allow-scripts';
      if (kind === 'srcdoc') frame.srcdoc = html;
      else frame.src = URL.createObjectURL(new Blob([html], { type: 'text/html' }));
      window.addEventListener('message', (event) => { frame.remove(); done(event.data); }, { once: true });
      document.body.append(frame);
    `,
      kind,
      frameScript(target),
    );
    expect(report.bridge).toBe(false);
    expect(report.outcomes[0]).toBe(
      JSON.stringify({ ok: false, error: 'Command plugin:sql|execute not allowed by ACL' }),
    );
    expect(await app.select("SELECT id FROM categories WHERE id = 'cat-frame'")).toEqual([]);
    expect(existsSync(target)).toBe(false);
  });

  test("a frame of the application's origin has the bridge and the page scripts", async () => {
    const report = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const frame = document.createElement('iframe');
      frame.srcdoc = '<p>same origin</p>';
      frame.onload = () => {
        const child = frame.contentWindow;
        const confirmed = child.confirm('Sure?');
        child.__QUORVEX_IPC__.invoke('plugin:app|name').then(async (name) => {
          const refusal = await confirmed.catch((error) => error);
          frame.remove();
          done({ name, refusal });
        });
      };
      document.body.append(frame);
    `);
    expect(report).toEqual({ name: 'Quorvex', refusal: 'Command plugin:dialog|confirm not allowed by ACL' });
  });
});

describe('writing files', () => {
  test('inside the home folder succeeds, with the bytes as sent', async () => {
    const target = join(app.home.home, 'Documents', 'invoices-all-2026-03-05.csv');
    mkdirSync(join(app.home.home, 'Documents'), { recursive: true });
    const text = 'Invoice Number,Customer\r\nINV-0001,"Parts, Tools & Co"';
    expect(
      await app.invoke('plugin:fs|write_file', bytes(text), {
        headers: { ...pathHeader(target).headers, options: 'x' },
      }),
    ).toEqual({ ok: true, value: null });
    expect(readFileSync(target, 'utf8')).toBe(text);
    const binary = new Uint8Array(256).map((_, i) => i);
    const pdf = join(app.home.home, 'Downloads', 'INV-0007.pdf');
    expect(await app.invoke('plugin:fs|write_file', binary, pathHeader(pdf))).toEqual({ ok: true, value: null });
    expect(new Uint8Array(readFileSync(pdf))).toEqual(binary);
  });

  test('outside the home folder fails, also through ".." or a symlink', async () => {
    symlinkSync(app.home.root, join(app.home.home, 'escape'));
    const outside = [
      join(app.home.root, 'out.csv'),
      `${app.home.home}/../out.csv`,
      join(app.home.home, 'escape', 'out.csv'),
      '/etc/out.csv',
    ];
    for (const path of outside) {
      expect(await app.invoke('plugin:fs|write_file', bytes('x'), pathHeader(path))).toEqual({
        ok: false,
        error: `forbidden path: ${path}`,
        errorType: 'string',
      });
    }
  });

  test('no write reaches a file outside through a hard link, a special mode or bytes that are not UTF-8', async () => {
    const outside = join(app.home.root, 'outside.csv');
    writeFileSync(outside, 'outside');
    const link = join(app.home.home, 'linked.csv');
    linkSync(outside, link);
    const linked = `failed to write bytes to file at path: ${link} with error: the file has more than one link`;
    for (const options of ['{"append":true}', '{"truncate":false,"create":false}']) {
      expect(
        await app.invoke('plugin:fs|write_file', bytes('x'), { headers: { path: encodeURIComponent(link), options } }),
      ).toEqual({ ok: false, error: linked, errorType: 'string' });
    }
    expect(readFileSync(outside, 'utf8')).toBe('outside');
    const special = join(app.home.home, 'special.sh');
    expect(
      await app.invoke('plugin:fs|write_file', bytes('x'), {
        headers: { path: encodeURIComponent(special), options: '{"mode":2559}' },
      }),
    ).toEqual({
      ok: false,
      error: `failed to write bytes to file at path: ${special} with error: set-uid, set-gid and sticky bits are not allowed`,
      errorType: 'string',
    });
    expect(existsSync(special)).toBe(false);
    const before = readdirSync(app.home.home);
    const notUtf8 = await app.invoke('plugin:fs|write_file', bytes('x'), {
      headers: { path: encodeURIComponent(app.home.home) + '%2F%c0%af.csv' },
    });
    expect(notUtf8).toMatchObject({ ok: false, error: expect.stringMatching(/^forbidden path: /) });
    expect(readdirSync(app.home.home)).toEqual(before);
  });

  test('a body declared larger than the limit is refused before it is read', async () => {
    const answer = await app.driver.executeAsyncScript(
      `
      const [path, done] = arguments;
      fetch('quorvex://localhost/__quorvex_ipc__/plugin%3Afs%7Cwrite_file', { method: 'POST', body: new Uint8Array([1]),
        headers: { path: encodeURIComponent(path), 'Quorvex-Body-Size': String(600 * 1024 * 1024) } })
        .then((response) => response.text()).then(done, (error) => done(String(error)));
    `,
      join(app.home.home, 'large.bin'),
    );
    expect(JSON.parse(answer as string)).toEqual({ ok: false, error: 'request body too large' });
    expect(existsSync(join(app.home.home, 'large.bin'))).toBe(false);
  });

  test('a path the save panel returned may be written although it is outside', async () => {
    const chosen = join(app.home.root, 'chosen.pdf');
    expect(await app.invoke('plugin:fs|write_file', bytes('%PDF'), pathHeader(chosen))).toMatchObject({
      ok: false,
      error: `forbidden path: ${chosen}`,
    });
    app.setSaveAnswer(chosen);
    const options = { defaultPath: 'INV-0007.pdf', filters: [{ name: 'PDF', extensions: ['pdf'] }] };
    expect(await app.invoke('plugin:dialog|save', { options })).toEqual({ ok: true, value: chosen });
    expect(app.lastSaveRequest()).toEqual({ title: null, ...options });
    expect(await app.invoke('plugin:fs|write_file', bytes('%PDF'), pathHeader(chosen))).toEqual({
      ok: true,
      value: null,
    });
    expect(readFileSync(chosen, 'utf8')).toBe('%PDF');
  });

  test('a cancelled save panel answers null', async () => {
    app.setSaveAnswer('cancel');
    expect(await app.invoke('plugin:dialog|save', { options: { defaultPath: 'x.csv' } })).toEqual({
      ok: true,
      value: null,
    });
  });
});

describe('the link opener and the page dialogs', () => {
  test('open_url hands web and mail addresses to the system and refuses file: addresses', async () => {
    expect(await app.invoke('plugin:opener|open_url', { url: 'file:///etc/passwd' })).toEqual({
      ok: false,
      error: 'Not allowed to open url file:///etc/passwd',
      errorType: 'string',
    });
    expect(await app.invoke('plugin:opener|open_url', { url: 'mailto:accounts@example.co.za' })).toEqual({
      ok: true,
      value: null,
    });
    expect(app.systemLog()).toContain('open mailto:accounts@example.co.za');
    expect(app.systemLog().join('\n')).not.toContain('file:');
  });

  test('confirm() returns a rejected promise and alert() returns nothing', async () => {
    const outcome = await app.driver.executeAsyncScript<Record<string, unknown>>(`
      const done = arguments[arguments.length - 1];
      const alerted = window.alert('hello');
      const confirmed = window.confirm('Sure?');
      confirmed.then((value) => done({ alerted: alerted === undefined, isPromise: confirmed instanceof Promise, value }),
        (error) => done({ alerted: alerted === undefined, isPromise: confirmed instanceof Promise, error }));
    `);
    expect(outcome).toEqual({
      alerted: true,
      isPromise: true,
      error: 'Command plugin:dialog|confirm not allowed by ACL',
    });
  });

  // WebKit's own box would cover the window and freeze the page; a sandboxed frame has no page
  // scripts, and prompt() is replaced nowhere.
  test("no frame raises a native box: prompt gets no text, a sandboxed frame's confirm is not confirmed", async () => {
    const outcome = await app.driver.executeAsyncScript<Record<string, unknown>>(`
      const done = arguments[arguments.length - 1];
      const prompted = window.prompt('Your name?', 'Thandi');
      const frame = document.createElement('iframe');
      frame.sandbox = 'allow-scripts allow-modals';
      frame.srcdoc = '<script>parent.postMessage({ alerted: alert("hello") === undefined, confirmed: confirm("Sure?"),'
        + ' prompted: prompt("Your name?", "Thandi") }, "*")<' + '/script>';
      window.addEventListener('message', (event) => { frame.remove(); done({ prompted, frame: event.data }); }, { once: true });
      document.body.append(frame);
    `);
    expect(outcome).toEqual({ prompted: null, frame: { alerted: true, confirmed: false, prompted: null } });
  });

  // Each click is synthetic; the script reads the same fields a person's click carries.
  test.each<[string, { href?: string; target?: string }, MouseEventInit, boolean]>([
    ['target _blank to https:', { href: 'https://example.com/a', target: '_blank' }, {}, true],
    ['target _blank to tel:', { href: 'tel:+27111234567', target: '_blank' }, {}, true],
    ['Ctrl-click to https:', { href: 'https://example.com/ctrl' }, { ctrlKey: true }, true],
    ['Shift-click to mailto:', { href: 'mailto:a@example.com' }, { shiftKey: true }, true],
    ['plain click to https:', { href: 'https://example.com/plain' }, {}, false],
    ['target _blank with Meta held', { href: 'https://example.com/meta', target: '_blank' }, { metaKey: true }, false],
    ['target _blank with Alt held', { href: 'https://example.com/alt', target: '_blank' }, { altKey: true }, false],
    ['middle button', { href: 'https://example.com/middle', target: '_blank' }, { button: 1 }, false],
    ['target _blank to file:', { href: 'file:///etc/hosts', target: '_blank' }, {}, false],
    ['a link without an address', { target: '_blank' }, {}, false],
  ])('%s', async (_, link, modifiers, handedOver) => {
    const takenOver = await app.script<boolean>(
      `
      const [link, modifiers] = arguments;
      const anchor = Object.assign(document.createElement('a'), link);
      const inner = anchor.appendChild(document.createElement('span'));
      document.body.appendChild(anchor);
      let prevented = null;
      // Runs after the opener's listener on the window: records its decision, then keeps the page here.
      window.addEventListener('click', (e) => { prevented = e.defaultPrevented; e.preventDefault(); }, { once: true });
      inner.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, button: 0, ...modifiers }));
      anchor.remove();
      return prevented;
    `,
      link,
      modifiers,
    );
    expect(takenOver).toBe(handedOver);
    const opened = () => app.systemLog().includes(`open ${link.href}`);
    if (handedOver) await waitUntil(() => opened() || undefined, 10_000, `${link.href} to be opened`);
    else expect(opened()).toBe(false);
  });
});

describe('the page key', () => {
  // A direct call that carries `key`, as a frame that had got hold of one would send it.
  const keyedCall = (key: string) =>
    app.driver.executeAsyncScript<string>(
      `
    const [key, done] = arguments;
    const payload = JSON.stringify({ args: { db: 'sqlite:brellin.db', query: 'SELECT 1 AS one', values: [] } });
    window.webkit.messageHandlers.quorvexIpc.postMessage({ command: 'plugin:sql|select', payload, key })
      .then(done, (error) => done('rejected: ' + error));
  `,
      key,
    );

  test('setters, getters and replaced globals of the page never see it while calls are made', async () => {
    const target = join(app.home.home, 'poisoned.bin');
    const report = await app.driver.executeAsyncScript<{ leaked: boolean; rows: unknown; written: unknown }>(
      `
      const [key, path, done] = arguments;
      const seen = [];
      const restore = [];
      const keep = (owner, name) => {
        const descriptor = Object.getOwnPropertyDescriptor(owner, name);
        restore.push(() => (descriptor ? Object.defineProperty(owner, name, descriptor) : delete owner[name]));
      };
      // Every name the bridge stores the key under or a request is read by, and the union check of headers.
      for (const name of ['Quorvex-Page-Key', 'key', 'headers', 'body', 'method', 'payload', 'command', 'cache',
        'credentials', 'duplex', 'integrity', 'keepalive', 'mode', 'priority', 'redirect', 'referrer',
        'referrerPolicy', 'signal', 'window', Symbol.iterator]) {
        keep(Object.prototype, name);
        Object.defineProperty(Object.prototype, name, { configurable: true,
          get() { seen.push(this); return undefined; }, set(value) { seen.push(this, value); } });
      }
      const wrap = (owner, name) => {
        keep(owner, name);
        const original = owner[name];
        owner[name] = function (...all) { seen.push(this, ...all); return original.apply(this, all); };
      };
      wrap(Object, 'assign');
      wrap(Object, 'create');
      wrap(JSON, 'stringify');
      wrap(window, 'fetch');
      wrap(Promise.prototype, 'then');
      wrap(Function.prototype, 'bind');
      wrap(window.webkit.messageHandlers.quorvexIpc, 'postMessage');
      const ipc = window.__QUORVEX_IPC__;
      const calls = Promise.allSettled([
        ipc.invoke('plugin:sql|select', { db: 'sqlite:brellin.db', query: 'SELECT 1 AS one', values: [] }),
        ipc.invoke('plugin:fs|write_file', new Uint8Array([1, 2, 3]), { headers: { path: encodeURIComponent(path) } }),
      ]);
      const holdsKey = (value, depth) => {
        if (value === key) return true;
        if (depth === 0 || value === null || (typeof value !== 'object' && typeof value !== 'function')) return false;
        try {
          return Reflect.ownKeys(value).some((name) => holdsKey(Reflect.getOwnPropertyDescriptor(value, name)?.value, depth - 1));
        } catch {
          return false;
        }
      };
      const answer = (outcome) => (outcome.status === 'fulfilled' ? outcome.value : String(outcome.reason));
      calls.then((outcomes) => {
        restore.reverse().forEach((undo) => undo());
        // The key is at most two steps inside what could have reached a page's function: a request's headers.
        done({ leaked: [...new Set(seen)].some((value) => holdsKey(value, 2)),
          rows: answer(outcomes[0]), written: answer(outcomes[1]) });
      });
    `,
      app.pageKeys().at(-1),
      target,
    );
    expect(report).toEqual({ leaked: false, rows: [{ one: 1 }], written: null });
    expect(new Uint8Array(readFileSync(target))).toEqual(new Uint8Array([1, 2, 3]));
  });

  test('every page load has a key of its own: after a reload the old one is refused', async () => {
    const before = app.pageKeys().at(-1)!;
    expect(JSON.parse(await keyedCall(before))).toEqual({ ok: true, value: [{ one: 1 }] });
    await app.driver.navigate().refresh();
    await app.waitForInterface();
    const after = app.pageKeys().at(-1)!;
    expect(after).not.toBe(before);
    expect(JSON.parse(await keyedCall(before))).toEqual({
      ok: false,
      error: 'Command plugin:sql|select not allowed by ACL',
    });
    expect(JSON.parse(await keyedCall(after))).toEqual({ ok: true, value: [{ one: 1 }] });
  });
});
