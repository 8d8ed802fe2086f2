// What the tables on the screen show, as text.
import { screen, within } from '@testing-library/react';

/** Each body row's cells; none while the table is not drawn. */
export const listRowTexts = () =>
  screen
    .queryAllByRole('row')
    .slice(1)
    .map((row) =>
      within(row)
        .queryAllByRole('cell')
        .map((cell) => cell.textContent),
    );

/** The cells of a document's line table, row after row. */
export const documentLineTexts = () =>
  [...document.querySelectorAll('[data-slot=document-line] td')].map((cell) => cell.textContent);

/** The cells of each row of a document's line table. */
export const documentLineRows = () =>
  [...document.querySelectorAll('[data-slot=document-line]')].map((row) =>
    [...row.querySelectorAll('td')].map((cell) => cell.textContent),
  );
