// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, test, vi } from 'vitest';
import { LineDescriptionInput } from './line-description-input';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const field = () => screen.getByLabelText('Description') as HTMLInputElement;
const typeText = (text: string) => fireEvent.change(field(), { target: { value: text } });

test('the typed text is handed over once the typing pauses, once for all its keys', () => {
  vi.useFakeTimers();
  const onText = vi.fn();
  render(<LineDescriptionInput value="" onText={onText} />);
  typeText('S');
  act(() => vi.advanceTimersByTime(200));
  typeText('Si');
  act(() => vi.advanceTimersByTime(249));
  expect(onText).not.toHaveBeenCalled();
  act(() => vi.advanceTimersByTime(1));
  expect(onText.mock.calls).toEqual([['Si']]);
  fireEvent.blur(field());
  expect(onText).toHaveBeenCalledTimes(1);
});

test('a description from outside replaces the text, unless keys wait to be handed over', () => {
  const onText = vi.fn();
  const { rerender } = render(<LineDescriptionInput value="Site visit" onText={onText} />);
  rerender(<LineDescriptionInput value="Call-out fee" onText={onText} />);
  expect(field().value).toBe('Call-out fee');
  typeText('Call-out fee, Durban');
  rerender(<LineDescriptionInput value="Call-out" onText={onText} />);
  expect(field().value).toBe('Call-out fee, Durban');
  fireEvent.blur(field());
  expect(onText.mock.calls).toEqual([['Call-out fee, Durban']]);
});
