import { afterEach, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeArgs, type InvokeOptions } from './bridge';
import { saveFailureText, saveFileInPieces, saveFileWithPanel } from './save-file';

interface Call {
  command: string;
  args?: InvokeArgs;
  options?: InvokeOptions;
}

/** Answers the panel and the write as given and records every command. */
function fakeShell(panel: () => Promise<unknown>, write: () => Promise<unknown> = () => Promise.resolve(null)) {
  const calls: Call[] = [];
  setInvokeTransport((command, args, options) => {
    calls.push({ command, args, options });
    return command === 'plugin:dialog|save' ? panel() : write();
  });
  return calls;
}

afterEach(() => setInvokeTransport(null));

const filter = { name: 'CSV', extensions: ['csv'] };

describe('saveFileWithPanel', () => {
  test.each([
    { path: '/home/thandi/invoices.csv', header: '%2Fhome%2Fthandi%2Finvoices.csv' },
    { path: '/home/t/Q1 #2 100%.csv', header: '%2Fhome%2Ft%2FQ1%20%232%20100%25.csv' },
    { path: "/home/t/Ünï (co)'s.csv", header: "%2Fhome%2Ft%2F%C3%9Cn%C3%AF%20(co)'s.csv" },
  ])('writes the bytes to $path with the path percent-encoded', async ({ path, header }) => {
    const calls = fakeShell(() => Promise.resolve(path));
    const bytes = new TextEncoder().encode('a,b\r\n1,2');
    await expect(saveFileWithPanel({ defaultPath: 'x.csv', filter, contents: () => bytes })).resolves.toBe(path);
    expect(calls).toEqual([
      {
        command: 'plugin:dialog|save',
        args: { options: { defaultPath: 'x.csv', filters: [filter] } },
        options: undefined,
      },
      { command: 'plugin:fs|write_file', args: bytes, options: { headers: { path: header } } },
    ]);
  });

  test('a cancelled panel writes nothing and makes no contents', async () => {
    const calls = fakeShell(() => Promise.resolve(null));
    const contents = vi.fn(() => new Uint8Array());
    await expect(saveFileWithPanel({ defaultPath: 'x.csv', filter, contents })).resolves.toBeNull();
    expect(calls.map((call) => call.command)).toEqual(['plugin:dialog|save']);
    expect(contents).not.toHaveBeenCalled();
  });

  test.each([
    { what: 'the panel', panel: () => Promise.reject('invalid save panel options'), commands: ['plugin:dialog|save'] },
    {
      what: 'the write',
      panel: () => Promise.resolve('/etc/passwd'),
      write: () => Promise.reject('forbidden path: /etc/passwd'),
      commands: ['plugin:dialog|save', 'plugin:fs|write_file'],
    },
  ])('a failure of $what rejects with its text', async ({ panel, write, commands }) => {
    const calls = fakeShell(panel, write);
    const failure = saveFileWithPanel({ defaultPath: 'x.csv', filter, contents: () => new Uint8Array([1]) });
    await expect(failure).rejects.toMatch(/invalid save panel options|forbidden path/);
    expect(calls.map((call) => call.command)).toEqual(commands);
  });
});

describe('saveFileInPieces', () => {
  const encoder = new TextEncoder();
  const path = '/home/t/all.csv';

  // The pieces as a generator that notes when each is asked for, beside the commands.
  function pieces(texts: string[], events: string[], failAt?: number) {
    return (async function* () {
      try {
        for (const [index, text] of texts.entries()) {
          events.push(`piece ${index}`);
          if (index === failAt) throw 'error returned from database: (code: 10) disk I/O error';
          yield encoder.encode(text);
        }
      } finally {
        events.push('pieces closed');
      }
    })();
  }

  function fakeFileSystem(events: string[], refuse?: string) {
    setInvokeTransport((command, args, options) => {
      events.push(
        options?.headers ? `${command} ${JSON.stringify(options.headers)}` : `${command} ${JSON.stringify(args)}`,
      );
      if (command === refuse)
        return Promise.reject(`failed to write bytes to file at path: ${path} with error: No space left on device`);
      if (command === 'plugin:dialog|save') return Promise.resolve(path);
      return Promise.resolve(command === 'plugin:fs|stage_file' ? 3 : null);
    });
  }

  test('the first piece before the panel, then each beside the chosen path, which gets the whole file last', async () => {
    const events: string[] = [];
    fakeFileSystem(events);
    const saving = saveFileInPieces({ defaultPath: 'all.csv', filter, pieces: pieces(['head', '1', '2'], events) });
    await expect(saving).resolves.toBe(path);
    expect(events).toEqual([
      'piece 0',
      `plugin:dialog|save ${JSON.stringify({ options: { defaultPath: 'all.csv', filters: [filter] } })}`,
      'plugin:fs|stage_file {"path":"%2Fhome%2Ft%2Fall.csv"}',
      'piece 1',
      'plugin:fs|append_staged {"stage":"3"}',
      'piece 2',
      'plugin:fs|append_staged {"stage":"3"}',
      'pieces closed',
      'plugin:fs|commit_staged {"stage":3}',
    ]);
  });

  test('each piece is made while the one before is written, and the writes go one at a time', async () => {
    const events: string[] = [];
    const pending: (() => void)[] = [];
    setInvokeTransport((command) => {
      events.push(command);
      if (command === 'plugin:dialog|save') return Promise.resolve(path);
      if (command !== 'plugin:fs|append_staged') return Promise.resolve(command === 'plugin:fs|stage_file' ? 3 : null);
      return new Promise((resolve) => pending.push(() => resolve(null)));
    });
    const saving = saveFileInPieces({ defaultPath: 'all.csv', filter, pieces: pieces(['h', '1', '2'], events) });
    await vi.waitFor(() => expect(events.at(-1)).toBe('piece 2'));
    expect(events.filter((event) => event === 'plugin:fs|append_staged')).toHaveLength(1);
    pending.shift()?.();
    await vi.waitFor(() => expect(events.at(-1)).toBe('pieces closed'));
    expect(events.filter((event) => event === 'plugin:fs|append_staged')).toHaveLength(2);
    expect(events).not.toContain('plugin:fs|commit_staged');
    pending.shift()?.();
    await expect(saving).resolves.toBe(path);
    expect(events.at(-1)).toBe('plugin:fs|commit_staged');
  });

  test('a cancelled panel stages nothing and closes the pieces', async () => {
    const events: string[] = [];
    setInvokeTransport((command) => {
      events.push(command);
      return Promise.resolve(null);
    });
    await expect(
      saveFileInPieces({ defaultPath: 'a.csv', filter, pieces: pieces(['head', '1'], events) }),
    ).resolves.toBeNull();
    expect(events).toEqual(['piece 0', 'plugin:dialog|save', 'pieces closed']);
  });

  test.each([
    { what: 'a later piece', failAt: 1, refuse: undefined, told: /disk I\/O error/, written: ['stage_file'] },
    {
      what: 'a later write',
      refuse: 'plugin:fs|append_staged',
      told: /No space left/,
      written: ['stage_file', 'append_staged'],
    },
    {
      what: 'a write while the next piece is made',
      refuse: 'plugin:fs|append_staged',
      texts: ['head', '1', '2', '3'],
      told: /No space left/,
      written: ['stage_file', 'append_staged'],
    },
    {
      what: 'putting the file in place',
      refuse: 'plugin:fs|commit_staged',
      told: /No space left/,
      written: ['stage_file', 'append_staged', 'commit_staged'],
    },
  ])('a failure of $what drops the staged file, so the chosen path keeps what it held', async (failure) => {
    const events: string[] = [];
    fakeFileSystem(events, failure.refuse);
    const pieced = pieces(failure.texts ?? ['head', '1'], events, failure.failAt);
    await expect(saveFileInPieces({ defaultPath: 'a.csv', filter, pieces: pieced })).rejects.toMatch(failure.told);
    const fileCommands = events
      .filter((event) => event.startsWith('plugin:fs|'))
      .map((event) => event.split(/[| ]/)[1]);
    expect(fileCommands).toEqual([...failure.written, 'discard_staged']);
    expect(events).toContain('pieces closed');
  });
});

describe('saveFailureText', () => {
  test.each([
    {
      failure: 'failed to write bytes to file at path: /x.pdf with error: No space left on device',
      text: 'failed to write bytes to file at path: /x.pdf with error: No space left on device',
    },
    { failure: new Error('layout failed'), text: 'layout failed' },
    // A toast's second line that says nothing would read as no failure at all.
    { failure: '', text: 'no reason was given' },
    { failure: new Error(''), text: 'no reason was given' },
  ])('$failure → $text', ({ failure, text }) => {
    expect(saveFailureText(failure)).toBe(text);
  });
});
