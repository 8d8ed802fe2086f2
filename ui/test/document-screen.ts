// What the invoice and quote screens show, as their tests read it.
import { within } from '@testing-library/react';

/** The rows of the document's figures panel, in the editor and on the detail screen. */
export const documentFigures = () =>
  [...document.querySelectorAll('[data-slot=document-figures] [data-slot=figure-row]')].map((row) => row.textContent);

/** The value the detail screen shows under `label`. */
export const infoFieldText = (label: string) =>
  document.querySelector(`[data-slot=info-field][data-label="${label}"] [data-slot=info-field-value]`)?.textContent;

/** The names of the buttons in the top bar of the `noun`'s detail screen. */
export const detailButtons = (noun: 'invoice' | 'quote') =>
  within(document.querySelector(`[data-slot=${noun}-detail] > div`)!)
    .getAllByRole('button')
    .map((button) => button.textContent);
