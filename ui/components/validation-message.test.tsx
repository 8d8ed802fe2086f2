// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { Input } from './input';
import { Textarea } from './textarea';

afterEach(cleanup);

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const messages = () => [...document.querySelectorAll('[data-slot=validation-message]')].map((line) => line.textContent);
const submit = () => fireEvent.click(screen.getByRole('button', { name: 'Save' }));

function Form({ onSubmit = () => {} }: { onSubmit?: () => void }) {
  const [price, setPrice] = useState('5');
  return (
    <form onSubmit={(event) => (event.preventDefault(), onSubmit())}>
      <Input aria-label="Notes" />
      <Input aria-label="Name" required />
      <Input
        aria-label="Price"
        type="number"
        min={0}
        value={price}
        onChange={(event) => setPrice(event.target.value)}
      />
      <Textarea aria-label="Terms" required />
      <button type="button" onClick={() => setPrice('7')}>
        Fill price
      </button>
      <button type="submit">Save</button>
    </form>
  );
}

describe('a field that refuses a submit', () => {
  test('shows its own message under it, marked invalid, and the first refused field takes the focus', () => {
    const onSubmit = vi.fn();
    render(<Form onSubmit={onSubmit} />);
    fireEvent.change(field('Price'), { target: { value: '-1' } });
    field('Notes').focus();
    submit();
    expect(onSubmit).not.toHaveBeenCalled();
    expect(messages()).toEqual([
      field('Name').validationMessage,
      field('Price').validationMessage,
      field('Terms').validationMessage,
    ]);
    expect(messages()[0]).not.toBe('');
    expect(field('Name').nextElementSibling?.textContent).toBe(field('Name').validationMessage);
    expect(field('Name').getAttribute('aria-invalid')).toBe('true');
    expect(field('Name').getAttribute('aria-describedby')).toBe(field('Name').nextElementSibling?.id);
    expect(field('Notes').getAttribute('aria-invalid')).toBeNull();
    expect(document.activeElement).toBe(field('Name'));
  });

  test('takes the focus from a later refused field and leaves it on the first', () => {
    render(<Form />);
    screen.getByLabelText('Terms').focus();
    submit();
    expect(document.activeElement).toBe(field('Name'));
    submit();
    expect(document.activeElement).toBe(field('Name'));
  });

  test('loses its message once its value is valid, typed or set from outside; the others keep theirs', () => {
    const onSubmit = vi.fn();
    render(<Form onSubmit={onSubmit} />);
    fireEvent.change(field('Price'), { target: { value: '-1' } });
    submit();
    expect(messages()).toHaveLength(3);
    fireEvent.change(field('Name'), { target: { value: 'Named' } });
    expect(field('Name').getAttribute('aria-invalid')).toBeNull();
    expect(messages()).toEqual([
      field('Price').validationMessage,
      screen.getByLabelText<HTMLTextAreaElement>('Terms').validationMessage,
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Fill price' }));
    expect(field('Price').value).toBe('7');
    expect(messages()).toHaveLength(1);
    fireEvent.change(screen.getByLabelText('Terms'), { target: { value: 'Net 30' } });
    expect(messages()).toEqual([]);
    submit();
    expect(onSubmit).toHaveBeenCalledOnce();
  });

  test('hands its message to a caller that draws it, and draws nothing itself', () => {
    const heard = vi.fn();
    render(
      <form>
        <Input aria-label="Qty" type="number" min={0} defaultValue="-1" onValidationMessage={heard} />
        <button type="submit">Save</button>
      </form>,
    );
    submit();
    expect(heard).toHaveBeenLastCalledWith(field('Qty').validationMessage);
    expect(messages()).toEqual([]);
    expect(field('Qty').getAttribute('aria-invalid')).toBe('true');
    fireEvent.change(field('Qty'), { target: { value: '2' } });
    expect(heard).toHaveBeenLastCalledWith('');
  });

  test("refuses with a message of its own, which follows the value as the web view's would", () => {
    const onSubmit = vi.fn();
    function Coded() {
      const [code, setCode] = useState('A1');
      return (
        <form onSubmit={(event) => (event.preventDefault(), onSubmit())}>
          <Input
            aria-label="Code"
            value={code}
            customValidity={/^[A-Z]\d$/.test(code) ? '' : `"${code}" is no code`}
            onChange={(event) => setCode(event.target.value)}
          />
          <button type="submit">Save</button>
        </form>
      );
    }
    render(<Coded />);
    fireEvent.change(field('Code'), { target: { value: 'a' } });
    submit();
    expect(onSubmit).not.toHaveBeenCalled();
    expect(messages()).toEqual(['"a" is no code']);
    expect(document.activeElement).toBe(field('Code'));
    fireEvent.change(field('Code'), { target: { value: 'ab' } });
    expect(messages()).toEqual(['"ab" is no code']);
    fireEvent.change(field('Code'), { target: { value: 'B2' } });
    expect(messages()).toEqual([]);
    submit();
    expect(onSubmit).toHaveBeenCalledOnce();
  });
});
