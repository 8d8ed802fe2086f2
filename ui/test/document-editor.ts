// The invoice and quote editors as a test reads and fills them, and the zone the tests run in.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterAll, beforeAll, expect } from 'vitest';
import { documentFigures } from './document-screen';
import type { renderRoute } from './render-route';

/** Runs the file's tests with `zone` as the local time zone; the previous zone comes back afterwards. */
export function useTimeZone(zone: string): void {
  const before = process.env.TZ;
  beforeAll(() => void (process.env.TZ = zone));
  afterAll(() => {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  });
}

/** Opens the customer picker and chooses `name`: the options arrive from the database after it opens. */
export async function chooseCustomer(name: string) {
  fireEvent.click(document.querySelector('[data-slot=contact-picker]')!);
  fireEvent.click(await screen.findByText(name));
}

/** The editor whose inputs' ids start with `noun` ("invoice-number") and that saves to `/${noun}s/<id>`. */
export function documentEditor(noun: 'invoice' | 'quote') {
  const input = (name: string) => document.getElementById(`${noun}-${name}`) as HTMLInputElement;
  const lineRows = () => [...document.querySelectorAll<HTMLElement>('[data-slot=line-item-row]')];
  const submitButton = () => screen.getByRole('button', { name: /^(Create \w+|Save Changes)$/ }) as HTMLButtonElement;
  return {
    input,
    type: (name: string, value: string) => fireEvent.change(input(name), { target: { value } }),
    caption: () => document.querySelector('[data-slot=document-editor-caption]')?.textContent,
    submitButton,
    lineRows,
    lineField: (row: number, label: string) => within(lineRows()[row]).getByLabelText(label) as HTMLInputElement,
    panelFigures: documentFigures,
    /** Saves and waits for the saved document's screen; answers its id. */
    async saveAndLand(router: ReturnType<typeof renderRoute>['router']): Promise<string> {
      fireEvent.click(submitButton());
      await waitFor(() => expect(router.state.location.pathname).toMatch(new RegExp(`^/${noun}s/[0-9a-f-]{36}$`)));
      return router.state.location.pathname.split('/')[2];
    },
  };
}
