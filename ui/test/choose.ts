// Choices as a user makes them in the kit's select and tabs.
import { fireEvent, screen } from '@testing-library/react';

/** Opens the select `trigger` with Enter and picks the option named `label` with Enter. */
export async function chooseOption(trigger: HTMLElement, label: string): Promise<void> {
  fireEvent.keyDown(trigger, { key: 'Enter' });
  fireEvent.keyDown(await screen.findByRole('option', { name: label }), { key: 'Enter' });
}

/** Radix tabs switch on mouse down, as a pointer does. */
export function chooseTab(name: string): void {
  fireEvent.mouseDown(screen.getByRole('tab', { name }), { button: 0 });
}
