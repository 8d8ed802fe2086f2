// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from './alert-dialog';
import { Button } from './button';

afterEach(cleanup);

function VoidConfirmation({ onAction }: { onAction(): void }) {
  const [open, setOpen] = useState(true);
  return (
    <AlertDialog open={open} onOpenChange={setOpen}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>Void invoice?</AlertDialogTitle>
          <AlertDialogDescription>This cannot be undone.</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>Cancel</AlertDialogCancel>
          <Button>Check</Button>
          <AlertDialogAction onClick={onAction}>Void</AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

describe('AlertDialog', () => {
  test.each([
    { what: 'Escape', act: () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' }), open: false, ran: 0 },
    { what: 'the cancel button', act: () => fireEvent.click(screen.getByText('Cancel')), open: false, ran: 0 },
    { what: 'the action button', act: () => fireEvent.click(screen.getByText('Void')), open: false, ran: 1 },
    { what: 'a plain footer button', act: () => fireEvent.click(screen.getByText('Check')), open: true, ran: 0 },
    {
      what: 'a click on the backdrop',
      act: () => fireEvent.pointerDown(document.querySelector('[data-slot=alert-dialog-overlay]')!),
      open: true,
      ran: 0,
    },
  ])('$what', ({ act, open, ran }) => {
    const onAction = vi.fn();
    render(<VoidConfirmation onAction={onAction} />);
    expect(screen.getByRole('alertdialog')).toBeTruthy();
    expect(document.activeElement?.textContent).toBe('Cancel');
    act();
    expect(screen.queryByRole('alertdialog') !== null).toBe(open);
    expect(onAction).toHaveBeenCalledTimes(ran);
  });
});
