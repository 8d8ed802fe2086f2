// @vitest-environment jsdom
import { fireEvent, screen } from '@testing-library/react';
import { beforeAll, expect, test } from 'vitest';
import { invoiceKind, quoteKind } from '@/test/document-kinds';
import { insertCustomer } from '@/test/invoice-fixtures';
import { renderRouteShowing } from '@/test/render-route';
import { useScreenTests } from '@/test/screen-tests';
import { useRealDatabase } from '@/test/sql-bridge';

// The detail screen that invoices and quotes share, reached through each kind's routes.

const database = useRealDatabase();
useScreenTests(database);
beforeAll(() => insertCustomer('customer-1', 'Thandi Mokoena'));

let serial = 0;

test.each(
  [invoiceKind, quoteKind].flatMap((kind) => [
    { kind, to: 'Preview', path: (id: string) => `/${kind.table}/${id}/preview` },
    { kind, to: 'Edit', path: (id: string) => `/${kind.table}/${id}/edit` },
    { kind, to: `${kind.title}s`, path: () => `/${kind.table}` },
  ]),
)('the $kind.noun detail: $to opens its screen', async ({ kind, to, path }) => {
  const id = await kind.store({ number: `D-${++serial}`, status: 'sent' });
  const { router } = await renderRouteShowing(`/${kind.table}/${id}`, `${kind.title} #`);
  fireEvent.click(screen.getByRole('button', { name: to }));
  expect(router.state.location.pathname).toBe(path(id));
});
