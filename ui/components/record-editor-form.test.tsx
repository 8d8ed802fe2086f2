// @vitest-environment jsdom
import { act, fireEvent, screen } from '@testing-library/react';
import { expect, test } from 'vitest';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();
useScreenTests(database);

// Each record editor, opened from its list.
test.each(['/customers', '/products'])(
  'the back link of the editor under %s steps back in the history',
  async (list) => {
    const { router } = renderRoute(list);
    await act(() => router.navigate(`${list}/new`));
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(router.state.location.pathname).toBe(list);
  },
);
