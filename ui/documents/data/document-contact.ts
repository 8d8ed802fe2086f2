/** The customer's details joined onto a document row; never null. */
export interface DocumentContactFields {
  contact_name: string;
  contact_email: string;
  contact_phone: string;
  contact_address_line1: string;
  contact_address_line2: string;
  contact_city: string;
  contact_province: string;
  contact_postal_code: string;
  contact_country: string;
  contact_vat_number: string;
}

/** The select list of the ten fields, for a document joined as `c` to its contact. */
export const documentContactColumns = [
  "COALESCE(c.display_name, '—') as contact_name",
  ...[
    'email',
    'phone',
    'address_line1',
    'address_line2',
    'city',
    'province',
    'postal_code',
    'country',
    'vat_number',
  ].map((column) => `COALESCE(c.${column}, '') as contact_${column}`),
].join(', ');
