// @vitest-environment jsdom
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { expect, test } from 'vitest';
import { createContact } from '@/contacts/contact-data';
import { createProduct } from '@/products/product-data';
import { renderRoute } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();
useScreenTests(database);

// The editors' saves open these screens: the second click of a double click on the save lands on
// them, under the pointer where Edit may be drawn.
test.each([
  {
    screenName: 'the contact detail',
    seed: () => createContact({ display_name: 'Thandi Mokoena', role: 'client' }),
    path: (id: string) => `/customers/${id}`,
    heading: 'Thandi Mokoena',
  },
  {
    screenName: 'the product detail',
    seed: () => createProduct({ name: 'Geyser valve' }),
    path: (id: string) => `/products/${id}`,
    heading: 'Geyser valve',
  },
])(
  'on $screenName, the rest of a double click begun before it was drawn leaves Edit unpressed; one begun on it opens the editor',
  async ({ seed, path, heading }) => {
    const id = await seed();
    // The first click of the series lands on the screen before (the editor's save).
    fireEvent.mouseDown(document.body, { detail: 1 });
    const { router } = renderRoute(path(id));
    await screen.findByRole('heading', { name: heading });
    const edit = screen.getByRole('link', { name: 'Edit' });
    fireEvent.mouseDown(edit, { detail: 2 });
    fireEvent.click(edit, { detail: 2 });
    expect(router.state.location.pathname).toBe(path(id));

    fireEvent.mouseDown(edit, { detail: 1 });
    fireEvent.click(edit, { detail: 1 });
    await waitFor(() => expect(router.state.location.pathname).toBe(`${path(id)}/edit`));
  },
);
