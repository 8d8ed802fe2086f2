import { describe, expect, test } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { selectRows, type SqlValue } from '@/data/database';
import { listInvoices } from '@/invoices/invoice-data';
import { listPurchaseOrders } from '@/purchasing/purchase-order-data';
import { listQuotes } from '@/quotes/quote-data';
import { useRealDatabase } from '@/test/sql-bridge';

const database = useRealDatabase();

interface PlanStep {
  id: number;
  parent: number;
  detail: string;
}

/** The query plan of the page statement that `list` sends, as SQLite would run it. */
async function pagePlan(list: () => Promise<unknown>): Promise<PlanStep[]> {
  let page: { query: string; values: SqlValue[] } | undefined;
  setInvokeTransport((command, args) => {
    const { query, values } = (args ?? {}) as { query?: string; values?: SqlValue[] };
    if (query?.includes('LIMIT ? OFFSET ?')) page = { query, values: values ?? [] };
    return database.bridge.invoke(command, args);
  });
  try {
    await list();
  } finally {
    setInvokeTransport(database.bridge.invoke);
  }
  return selectRows<PlanStep>(`EXPLAIN QUERY PLAN ${page!.query}`, page!.values);
}

/** The steps under `step`, itself included. */
function subtree(plan: readonly PlanStep[], step: PlanStep): PlanStep[] {
  return [step, ...plan.filter((child) => child.parent === step.id).flatMap((child) => subtree(plan, child))];
}

const readsLines = (steps: readonly PlanStep[]) => steps.some((step) => /\bli\b/.test(step.detail));

describe('a list that sums lines picks its page first', () => {
  test.each([
    { list: 'invoices', alias: 'i', read: (search?: string) => listInvoices({ status: 'all', search }) },
    { list: 'quotes', alias: 'q', read: (search?: string) => listQuotes({ status: 'all', search }) },
    { list: 'purchase orders', alias: 'po', read: (search?: string) => listPurchaseOrders({ status: 'all', search }) },
  ])('$list: the rows are chosen and ordered by a step that reads no lines', async ({ alias, read }) => {
    for (const search of [undefined, 'mokoena']) {
      const plan = await pagePlan(() => read(search));
      const picking = plan.filter(
        (step) =>
          /^(CO-ROUTINE|MATERIALIZE)/.test(step.detail) &&
          subtree(plan, step).some((inner) => new RegExp(`^(SCAN|SEARCH) ${alias}\\b`).test(inner.detail)),
      );
      expect(
        picking.map((step) => readsLines(subtree(plan, step))),
        `search ${search}`,
      ).toEqual([false]);
      expect(readsLines(plan), `search ${search}`).toBe(true);
    }
  });
});
