import { contactOptionsQueryKey } from '@/data/contact-options';
import { selectFirstRow, type SqlValue } from '@/data/database';
import { listConditions, searchCondition } from '@/data/list-conditions';
import type { ListQueryParams, PagedResult } from '@/data/list-query';
import { selectPagedList } from '@/data/paged-select';
import { recordQueries } from '@/data/record-queries';
import { insertActiveRow, updateRow } from '@/data/record-writes';
import type { Contact, ContactRole } from '@/data/records';

export type ContactListParams = ListQueryParams<{ role: ContactRole }>;

// The editor's checkbox may hand over a boolean; the database must only ever see 1 or 0.
type ContactFlagInput = number | boolean;

/** Any subset of the columns; absent or null values take the insert defaults. */
export type NewContact = {
  [Column in keyof Contact]?: (Column extends 'shipping_same_as_billing' ? ContactFlagInput : Contact[Column]) | null;
};

// The 28 columns that an update writes, in statement order.
const editableColumns = [
  'display_name',
  'company_name',
  'first_name',
  'last_name',
  'role',
  'email',
  'phone',
  'mobile',
  'website',
  'vat_number',
  'reference_code',
  'address_line1',
  'address_line2',
  'city',
  'province',
  'postal_code',
  'country',
  'shipping_address_line1',
  'shipping_address_line2',
  'shipping_city',
  'shipping_province',
  'shipping_postal_code',
  'shipping_country',
  'shipping_same_as_billing',
  'currency',
  'payment_terms_days',
  'notes',
  'tags',
] as const satisfies readonly (keyof Contact)[];

type EditableColumn = (typeof editableColumns)[number];

export type ContactChanges = Omit<Pick<Contact, EditableColumn>, 'shipping_same_as_billing'> & {
  shipping_same_as_billing: ContactFlagInput;
};

const insertDefaults: Record<EditableColumn, SqlValue> = {
  ...(Object.fromEntries(editableColumns.map((column) => [column, ''])) as Record<EditableColumn, SqlValue>),
  role: 'client',
  country: 'South Africa',
  shipping_same_as_billing: 1,
  currency: 'ZAR',
  payment_terms_days: 30,
};

function asSqlValue(value: string | number | boolean | null | undefined): SqlValue {
  return typeof value === 'boolean' ? (value ? 1 : 0) : value;
}

// A contact of both roles is listed under either.
const contactListConditions = ({ role, search }: ContactListParams) =>
  listConditions(
    { sql: 'c.is_archived = 0' },
    role === 'both' ? undefined : { sql: "(c.role = ? OR c.role = 'both')", params: [role] },
    searchCondition(['c.display_name', 'c.company_name', 'c.email'], search),
  );

export function listContacts(params: ContactListParams): Promise<PagedResult<Contact>> {
  return selectPagedList(
    {
      select: 'SELECT * FROM contacts c',
      countFrom: 'FROM contacts c',
      orderBy: 'c.display_name COLLATE NOCASE',
      conditions: contactListConditions(params),
    },
    params,
  );
}

/** Archived contacts are returned too; only the lists leave them out. */
export function getContact(id: string): Promise<Contact | null> {
  return selectFirstRow<Contact>('SELECT * FROM contacts WHERE id = ?', [id]);
}

export function createContact(data: NewContact): Promise<string> {
  const values = editableColumns.map((column) => asSqlValue(data[column]) ?? insertDefaults[column]);
  return insertActiveRow('contacts', editableColumns, values);
}

/** Writes all 28 editable columns as given; a missing value reaches the database as NULL and is refused. */
export function updateContact(id: string, data: ContactChanges): Promise<void> {
  return updateRow(
    'contacts',
    id,
    editableColumns,
    editableColumns.map((column) => asSqlValue(data[column])),
  );
}

export const contactsQueryKey = 'contacts';

export const {
  listKey: contactListKey,
  recordKey: contactKey,
  useList: useContacts,
  useRecord: useContact,
  useCreate: useCreateContact,
  useUpdate: useUpdateContact,
} = recordQueries({
  plural: contactsQueryKey,
  singular: 'contact',
  list: (role: ContactRole, page) => listContacts({ role, ...page }),
  get: getContact,
  create: createContact,
  update: updateContact,
  optionsKey: [contactOptionsQueryKey],
});
