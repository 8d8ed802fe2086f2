import type { Contact, ContactRole } from '@/data/records';
import type { ContactChanges } from './contact-data';

/** Every field of the editor; in edit mode the stored row's other columns ride along unchanged. */
export type ContactFormValues = ContactChanges & { shipping_same_as_billing: number; is_archived: number };

export const billingColumns = ['address_line1', 'address_line2', 'city', 'province', 'postal_code', 'country'] as const;
export const shippingColumns = [
  'shipping_address_line1',
  'shipping_address_line2',
  'shipping_city',
  'shipping_province',
  'shipping_postal_code',
  'shipping_country',
] as const;

export function newContactValues(role: ContactRole): ContactFormValues {
  return {
    role,
    display_name: '',
    company_name: '',
    first_name: '',
    last_name: '',
    email: '',
    phone: '',
    mobile: '',
    website: '',
    vat_number: '',
    reference_code: '',
    address_line1: '',
    address_line2: '',
    city: '',
    province: '',
    postal_code: '',
    country: 'South Africa',
    shipping_address_line1: '',
    shipping_address_line2: '',
    shipping_city: '',
    shipping_province: '',
    shipping_postal_code: '',
    shipping_country: '',
    shipping_same_as_billing: 1,
    currency: 'ZAR',
    payment_terms_days: 30,
    notes: '',
    tags: '',
    is_archived: 0,
  };
}

/** A copy of the stored row; its display name stays as stored until the user changes a name. */
export function storedContactValues(contact: Contact): ContactFormValues {
  return { ...contact };
}
