import { readFileSync } from 'node:fs';
import ts from 'typescript';
import { expect, test } from 'vitest';
import { selectRows } from './database';
import { useRealDatabase } from '@/test/sql-bridge';

useRealDatabase();

const tableOfRecord: Record<string, string> = {
  Contact: 'contacts',
  Category: 'categories',
  Product: 'products',
  Invoice: 'invoices',
  Quote: 'quotes',
  PurchaseOrder: 'purchase_orders',
  LineItem: 'line_items',
  Payment: 'payments',
  Expense: 'expenses',
  BusinessProfile: 'business_profile',
  AppSettings: 'app_settings',
};

interface Field {
  name: string;
  kind: 'number' | 'text';
  nullable: boolean;
}

// The record types read straight from their source, so the check follows every edit of them.
function recordFields(): Map<string, Field[]> {
  const path = new URL('./records.ts', import.meta.url);
  const source = ts.createSourceFile('records.ts', readFileSync(path, 'utf8'), ts.ScriptTarget.Latest, true);
  const records = new Map<string, Field[]>();
  for (const statement of source.statements.filter(ts.isInterfaceDeclaration)) {
    const fields = statement.members.filter(ts.isPropertySignature).map((member) => {
      const type = member.type?.getText(source) ?? '';
      const kind: Field['kind'] = type.replace(' | null', '') === 'number' ? 'number' : 'text';
      return { name: member.name.getText(source), kind, nullable: type.endsWith('| null') };
    });
    records.set(statement.name.text, fields);
  }
  return records;
}

test.each(Object.entries(tableOfRecord))('%s has the columns of %s in order', async (record, table) => {
  const columns = await selectRows<{ name: string; type: string; notnull: number; pk: number }>(
    'SELECT name, type, "notnull", pk FROM pragma_table_info(?) ORDER BY cid',
    [table],
  );
  const expected = columns.map((column) => ({
    name: column.name,
    kind: column.type === 'TEXT' ? 'text' : 'number',
    nullable: column.notnull === 0 && column.pk === 0,
  }));
  expect(columns).not.toHaveLength(0);
  expect(recordFields().get(record)).toEqual(expected);
});
