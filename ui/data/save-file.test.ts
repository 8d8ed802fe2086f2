import { afterEach, describe, expect, test, vi } from 'vitest';
import { setInvokeTransport, type InvokeArgs, type InvokeOptions } from './bridge';
import { saveFailureText, saveFileWithPanel } from './save-file';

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
