// One run of the program for a whole test file: a display of its own and the program on it, with
// the interface mounted, before the first test; both ended after the last.

import { afterAll, beforeAll } from 'vitest';

import { App } from './app';
import { useDisplay } from './display';

export interface Session {
  readonly app: App;
  /** Runs a statement on the program's database through the page bridge; fails with its error. */
  execute(query: string, values?: unknown[]): Promise<void>;
}

export function useSession(): Session {
  // Hooks registered later end first: the program stops before its display closes.
  const display = useDisplay();
  let app: App | undefined;
  beforeAll(async () => {
    app = await App.start(display);
    await app.waitForInterface();
  });
  afterAll(async () => {
    await app?.stop();
  });
  const session: Session = {
    get app() {
      if (!app) throw new Error('the program has not started');
      return app;
    },
    async execute(query, values = []) {
      const outcome = await session.app.invoke('plugin:sql|execute', { db: 'sqlite:brellin.db', query, values });
      if (!outcome.ok) throw new Error(`${query}: ${String(outcome.error)}`);
    },
  };
  return session;
}
