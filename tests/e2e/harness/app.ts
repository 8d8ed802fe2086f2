// One run of the test target under WebKitWebDriver, with a home of its own, and what the tests
// do with it.

import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';

import { Builder, error, type WebDriver, type WebElement } from 'selenium-webdriver';

import { testTarget } from './build';
import { databaseFile, selectFromDatabase } from './database';
import { freshHome, type Display, type Home } from './environment';
import { actOn, findByRole, findBySlot, findByText } from './page';
import { hasEnded, start, stop, type Started } from './processes';
import { sleep, withTimeout, waitUntil } from './time';

export type InvokeOutcome = { ok: true; value: unknown } | { ok: false; error: unknown; errorType: string };

export interface AppOptions {
  /** Extra arguments for the test target, e.g. ["--start-uri=about:blank"]. */
  args?: string[];
  /** Runs on the fresh home before the program starts, e.g. to put a database file in place. */
  prepare?: (home: Home) => Promise<void> | void;
  /** Starts on this home, e.g. the one a killed run left, instead of a fresh one. */
  home?: Home;
}

const kSessionMs = 30_000;
const kScriptMs = 20_000;
// Long enough for any closing animation; a cover that stays longer is a fault the click reports.
const kCoveredMs = 3_000;

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() =>
        typeof address === 'object' && address ? resolve(address.port) : reject(new Error('no port')),
      );
    });
  });
}

async function startDriver(env: NodeJS.ProcessEnv): Promise<{ driver: Started; url: string }> {
  const port = await freePort();
  const driver = start('WebKitWebDriver', ['--host=127.0.0.1', `--port=${port}`], { env });
  const url = `http://127.0.0.1:${port}`;
  await waitUntil(
    async () => {
      try {
        return (await fetch(`${url}/status`, { signal: AbortSignal.timeout(1000) })).ok || undefined;
      } catch {
        return undefined;
      }
    },
    10_000,
    'WebKitWebDriver to listen',
  ).catch(async (failure) => {
    await stop(driver);
    throw failure;
  });
  return { driver, url };
}

// Runs in the page; binary bodies cross WebDriver as arrays and become bytes again here.
const invokeScript = `
  const [command, args, options, done] = arguments;
  const body = args && args.__bytes ? new Uint8Array(args.__bytes) : args;
  window.__QUORVEX_IPC__.invoke(command, body === null ? undefined : body, options === null ? undefined : options)
    .then((value) => done({ ok: true, value: value === undefined ? null : value }),
          (error) => done({ ok: false, error, errorType: typeof error }));
`;

export class App {
  private foundPid: number | undefined;

  private constructor(
    readonly driver: WebDriver,
    readonly home: Home,
    /** The display the program runs on (DISPLAY and its session bus), for real input on its window. */
    readonly displayEnv: Record<string, string>,
    private readonly driverProcess: Started,
    private readonly files: { answer: string; systemLog: string; pageKeys: string },
  ) {}

  static async start(display: Pick<Display, 'env'>, options: AppOptions = {}): Promise<App> {
    const home = options.home ?? freshHome();
    const removeOwnHome = () => {
      if (!options.home) home.remove();
    };
    try {
      await options.prepare?.(home);
    } catch (failure) {
      removeOwnHome();
      throw failure;
    }
    const files = {
      answer: join(home.root, 'save-answer'),
      systemLog: join(home.root, 'system.log'),
      pageKeys: join(home.root, 'page-keys.log'),
    };
    const env = { ...process.env, ...display.env, ...home.env };
    const { driver: driverProcess, url } = await startDriver(env);
    const args = [
      `--save-answer-file=${files.answer}`,
      `--system-log=${files.systemLog}`,
      `--page-key-log=${files.pageKeys}`,
      ...(options.args ?? []),
    ];
    try {
      const driver = await withTimeout(
        new Builder()
          .usingServer(url)
          .withCapabilities({
            browserName: 'Quorvex',
            'webkitgtk:browserOptions': { binary: testTarget(), args },
          })
          .build(),
        kSessionMs,
        'a WebDriver session on the test target',
      );
      await driver.manage().setTimeouts({ script: kScriptMs, pageLoad: kSessionMs, implicit: 0 });
      return new App(driver, home, display.env, driverProcess, files);
    } catch (failure) {
      await stop(driverProcess);
      removeOwnHome();
      throw new Error(`${String(failure)}\n${driverProcess.output()}`, { cause: failure });
    }
  }

  /** Ends the session (the program closes its window and exits), then the driver. */
  async stop(): Promise<void> {
    try {
      await withTimeout(this.driver.quit(), 10_000, 'the session to end');
    } finally {
      await stop(this.driverProcess);
      this.home.remove();
    }
  }

  /**
   * Kills the program with SIGKILL at whatever it is doing, as a crash or a power cut would, then
   * ends the driver. The home stays, for a start on it with `{ home }`.
   */
  async kill(): Promise<void> {
    const program = this.programPid();
    process.kill(program, 'SIGKILL');
    await waitUntil(() => hasEnded(program) || undefined, 10_000, `pid ${program} to die`);
    await this.release();
  }

  /**
   * Ends the driver of a program that has ended by itself (a signal, its window closed). The home
   * stays, for a start on it with `{ home }`.
   */
  async release(): Promise<void> {
    await stop(this.driverProcess);
  }

  /** Sends a command through the page bridge and reports how its promise settled. */
  invoke(
    command: string,
    args?: object | Uint8Array,
    options?: { headers?: Record<string, string> },
  ): Promise<InvokeOutcome> {
    const sent = args instanceof Uint8Array ? { __bytes: Array.from(args) } : (args ?? null);
    return this.driver.executeAsyncScript<InvokeOutcome>(invokeScript, command, sent, options ?? null);
  }

  script<T>(source: string, ...args: unknown[]): Promise<T> {
    return this.driver.executeScript<T>(source, ...args);
  }

  /**
   * Waits until the interface has mounted into #root and the database is loaded, so a test may
   * send SQL commands of its own at once.
   */
  async waitForInterface(): Promise<void> {
    await this.driver.wait(
      () => this.script<boolean>('return !!document.querySelector("#root > *")'),
      15_000,
      'the interface did not mount',
    );
    const loaded = await this.invoke('plugin:sql|load', { db: 'sqlite:brellin.db' });
    if (!loaded.ok) throw new Error(`the database did not load: ${String(loaded.error)}`);
  }

  byRole(role: string, name?: string): Promise<WebElement> {
    return findByRole(this.driver, role, name);
  }

  byText(text: string): Promise<WebElement> {
    return findByText(this.driver, text);
  }

  bySlot(slot: string): Promise<WebElement> {
    return findBySlot(this.driver, slot);
  }

  /**
   * Follows a sidebar link and waits until the page header names the screen, so that nothing of the
   * screen before (the dashboard lists invoices and has "New Invoice" too) is found in its place.
   */
  async openFromSidebar(link: string, title = link): Promise<void> {
    await this.click(await this.byRole('link', link));
    await this.driver.wait(
      async () => (await this.text(await this.bySlot('page-header'))) === title,
      10_000,
      `the page header to read ${title}`,
    );
  }

  /**
   * Clicks the element. While something passing covers it (a closing dialog's overlay, a toast on
   * its way out), the click is tried again for a few seconds, as a person waits for the animation.
   */
  async click(element: WebElement): Promise<void> {
    const deadline = Date.now() + kCoveredMs;
    for (;;) {
      try {
        return await actOn(element, (current) => current.click());
      } catch (failure) {
        if (!(failure instanceof error.ElementClickInterceptedError) || Date.now() > deadline) throw failure;
        await sleep(50);
      }
    }
  }

  type(element: WebElement, text: string): Promise<void> {
    return actOn(element, (current) => current.sendKeys(text));
  }

  text(element: WebElement): Promise<string> {
    return actOn(element, (current) => current.getText());
  }

  /** A field's current value. */
  value(element: WebElement): Promise<string | null> {
    return actOn(element, (current) => current.getAttribute('value'));
  }

  /** How the next save panels answer: a path, or "cancel". Takes effect at the next save. */
  setSaveAnswer(answer: string): void {
    writeFileSync(this.files.answer, `${answer}\n`);
  }

  /** What the page last asked the save panel ({title, defaultPath, filters}), if it asked. */
  lastSaveRequest(): unknown {
    const file = `${this.files.answer}.request.json`;
    return existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : undefined;
  }

  /** Addresses the program handed to the system ("open <url>") and items it revealed ("reveal <path>"). */
  systemLog(): string[] {
    return existsSync(this.files.systemLog)
      ? readFileSync(this.files.systemLog, 'utf8').split('\n').filter(Boolean)
      : [];
  }

  /**
   * The process id of the program that the driver started: the one whose save-answer file is in this
   * home. Once found it is looked at alone, so that a kill lands at once rather than after a walk
   * over every process.
   */
  programPid(): number {
    const marker = `--save-answer-file=${this.files.answer}`;
    const isProgram = (entry: string) => {
      try {
        return readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0').includes(marker);
      } catch {
        return false; // ended meanwhile
      }
    };
    if (this.foundPid !== undefined && isProgram(String(this.foundPid))) return this.foundPid;
    const entry = readdirSync('/proc').find((name) => /^\d+$/.test(name) && isProgram(name));
    if (entry === undefined) throw new Error('the program of this session is not running');
    this.foundPid = Number(entry);
    return this.foundPid;
  }

  /** The page keys the program issued, oldest first: the last is the current page's. */
  pageKeys(): string[] {
    return existsSync(this.files.pageKeys) ? readFileSync(this.files.pageKeys, 'utf8').split('\n').filter(Boolean) : [];
  }

  get databaseFile(): string {
    return databaseFile(this.home.configHome);
  }

  /**
   * Reads rows from the program's database file from outside the program. A load through the
   * page goes first: it answers only once the program's migration has ended, so the outside
   * reader never meets a half-migrated file (a page that may not load changes nothing).
   */
  async select(query: string, values: unknown[] = []): Promise<unknown[]> {
    await this.invoke('plugin:sql|load', { db: 'sqlite:brellin.db' });
    return selectFromDatabase(this.home.configHome, query, values);
  }
}
