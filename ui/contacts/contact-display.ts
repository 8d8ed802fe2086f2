import type { Contact, ContactRole } from '@/data/records';

export interface ContactListTexts {
  plural: 'customers' | 'suppliers';
  singular: 'Customer' | 'Supplier';
  path: '/customers' | '/suppliers';
}

/** "client" is the customer list; every other role the supplier list. */
export function contactListTexts(role: ContactRole): ContactListTexts {
  return role === 'client'
    ? { plural: 'customers', singular: 'Customer', path: '/customers' }
    : { plural: 'suppliers', singular: 'Supplier', path: '/suppliers' };
}

/** The list a detail screen belongs to follows the location, not the contact's own role. */
export function contactSectionPath(pathname: string): ContactListTexts['path'] {
  return pathname.startsWith('/suppliers') ? '/suppliers' : '/customers';
}

/** The detail screen a saved contact opens at: suppliers only for "supplier". */
export function savedContactPath(id: string, role: ContactRole): string {
  return `${role === 'supplier' ? '/suppliers' : '/customers'}/${id}`;
}

/** The labels of the six address fields, billing and shipping alike. */
export const addressLabels = ['Address Line 1', 'Address Line 2', 'City', 'Province', 'Postal Code', 'Country'];

export function splitTags(tags: string): string[] {
  return tags
    .split(',')
    .map((tag) => tag.trim())
    .filter((tag) => tag !== '');
}

export function phoneOrMobile(contact: Pick<Contact, 'phone' | 'mobile'>): string {
  return contact.phone || contact.mobile;
}

type NameParts = Pick<Contact, 'company_name' | 'first_name' | 'last_name'>;

/** The company when there is one, else the personal names that are given, joined by one blank. */
export function computedDisplayName({ company_name, first_name, last_name }: NameParts): string {
  if (company_name) return company_name;
  return [first_name, last_name].filter((name) => name !== '').join(' ');
}

/** What a save stores: the typed display name, else the computed one, else "Unknown". */
export function displayNameToSave(values: NameParts & Pick<Contact, 'display_name'>): string {
  return values.display_name || computedDisplayName(values) || 'Unknown';
}
