// @vitest-environment jsdom
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { notifyManager } from '@tanstack/react-query';
import { cleanup, screen } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';
import { renderRoute } from '@/test/render-route';
import { useRealDatabase } from '@/test/sql-bridge';

notifyManager.setScheduler((notify) => notify());

// Bytes that SQLite does not take for a database: the load fails in the migration step.
const garbage = Buffer.from(Array.from({ length: 8192 }, (_, index) => (index * 37 + 11) % 256));
let file = '';
useRealDatabase((configHome) => {
  file = path.join(configHome, 'za.co.quorvex.app', 'brellin.db');
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, garbage);
});
afterEach(cleanup);

test.each(['/invoices', '/customers', '/invoices/new'])(
  'a file that is no database: %s shows the frame and the failure with its cause, never an empty screen',
  async (location) => {
    renderRoute(location);
    expect(await screen.findByText('The database could not be opened')).toBeTruthy();
    expect(document.querySelector('[data-slot=sidebar]')).not.toBeNull();
    expect(document.querySelector('[data-slot=database-failure-error]')?.textContent).toBe(
      'while executing migrations: error returned from database: (code: 26) file is not a database',
    );
    expect(document.querySelector('[data-slot=database-failure-file]')?.textContent).toBe(
      '~/.config/za.co.quorvex.app/brellin.db',
    );
    expect(screen.queryByText(/^No (invoices|customers) found$/)).toBeNull();
    expect(document.querySelector('[data-slot=invoice-form]')).toBeNull();
    expect(readFileSync(file).equals(garbage)).toBe(true);
  },
);
