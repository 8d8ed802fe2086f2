// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { Button } from './button';

afterEach(cleanup);

describe('Button', () => {
  test.each([
    { className: undefined, has: ['h-8', 'px-3', 'bg-primary'], lacks: [] },
    { className: 'h-6 min-w-6 px-1.5', has: ['h-6', 'min-w-6', 'px-1.5'], lacks: ['h-8', 'px-3'] },
    { className: 'bg-transparent', has: ['bg-transparent'], lacks: ['bg-primary'] },
    // With an icon the size's narrower padding applies, unless the caller gives padding (the pager, the product picker).
    { icon: true, className: undefined, has: ['px-3', 'has-[>svg]:px-2.5'], lacks: [] },
    { icon: true, className: 'size-6 p-0', has: ['size-6', 'p-0'], lacks: ['px-3', 'has-[>svg]:px-2.5'] },
    { icon: true, className: 'h-8 px-2', has: ['h-8', 'px-2'], lacks: ['px-3', 'has-[>svg]:px-2.5'] },
    { icon: true, className: 'py-1', has: ['py-1', 'has-[>svg]:px-2.5'], lacks: [] },
  ])(
    "the caller's $className replaces the component's own (icon: $icon)",
    ({ icon = false, className, has, lacks }) => {
      render(
        <Button size="sm" className={className}>
          {icon && <svg />}7
        </Button>,
      );
      const classes = screen.getByRole('button').className.split(' ');
      expect(classes).toEqual(expect.arrayContaining(has));
      for (const own of lacks) expect(classes).not.toContain(own);
    },
  );

  test('marks its slot, variant and size; a disabled button ignores clicks', () => {
    const onClick = vi.fn();
    render(
      <Button variant="ghost" size="icon-sm" disabled onClick={onClick}>
        x
      </Button>,
    );
    const button = screen.getByRole('button');
    expect(button.dataset).toMatchObject({ slot: 'button', variant: 'ghost', size: 'icon-sm' });
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
  });

  test('asChild gives its look to the child element instead of drawing a button', () => {
    render(
      <Button asChild variant="link">
        <a href="/invoices">Invoices</a>
      </Button>,
    );
    const link = screen.getByRole('link');
    expect(screen.queryByRole('button')).toBeNull();
    expect(link.dataset.variant).toBe('link');
    expect(link.className).toContain('text-primary');
  });
});
