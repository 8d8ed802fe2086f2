import { ArrowLeftIcon, PencilIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Link, useLocation, useParams } from 'react-router';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Card } from '@/components/card';
import { ReadOnlyField } from '@/components/read-only-field';
import { SectionHeader } from '@/components/section-header';
import type { Contact } from '@/data/records';
import { CentredLine } from './centred-line';
import { useContact } from './contact-data';
import { contactSectionPath, phoneOrMobile, roleLabel, splitTags } from './contact-display';

export function ContactDetailPage() {
  const { id } = useParams();
  const section = contactSectionPath(useLocation().pathname);
  const { data: contact, isPending } = useContact(id);

  if (isPending) return <CentredLine text="Loading…" />;
  if (!contact) return <CentredLine text="Contact not found" />;
  return (
    <div data-slot="contact-detail-page" className="mx-auto flex max-w-6xl flex-col gap-4">
      <Link to={section} className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground">
        <ArrowLeftIcon className="size-4" />
        {section === '/suppliers' ? 'Suppliers' : 'Customers'}
      </Link>
      <DetailHeader contact={contact} editPath={`${section}/${contact.id}/edit`} />
      <ContactSections contact={contact} />
    </div>
  );
}

function DetailHeader({ contact, editPath }: { contact: Contact; editPath: string }) {
  const phone = phoneOrMobile(contact);
  return (
    <Card className="flex-row items-center justify-between gap-4 px-6 py-4">
      <div className="min-w-0">
        <h2 className="truncate text-lg font-semibold">{contact.display_name}</h2>
        <div className="flex flex-wrap gap-x-3 text-sm text-muted-foreground">
          {contact.reference_code ? <span className="font-mono">{contact.reference_code}</span> : null}
          {contact.email ? <span>{contact.email}</span> : null}
          {phone ? <span>{phone}</span> : null}
        </div>
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <Badge variant="outline">{roleLabel(contact.role)}</Badge>
        {contact.is_archived ? <Badge variant="secondary">Archived</Badge> : <Badge>Active</Badge>}
        <Button asChild variant="outline" size="sm">
          <Link to={editPath}>
            <PencilIcon />
            Edit
          </Link>
        </Button>
      </div>
    </Card>
  );
}

function SectionCard({ title, children }: { title: string; children: ReactNode }) {
  return (
    <Card data-section={title} className="gap-0 overflow-hidden py-0">
      <SectionHeader>{title}</SectionHeader>
      <div className="grid grid-cols-4 gap-4 p-4">{children}</div>
    </Card>
  );
}

const addressLabels = ['Address Line 1', 'Address Line 2', 'City', 'Province', 'Postal Code', 'Country'];

function AddressFields({ values }: { values: string[] }) {
  return addressLabels.map((label, index) => (
    <ReadOnlyField key={label} label={label} value={values[index]} className={index < 2 ? 'col-span-4' : ''} />
  ));
}

function ContactSections({ contact }: { contact: Contact }) {
  const tags = splitTags(contact.tags);
  return (
    <>
      <SectionCard title="Contact Identity">
        <ReadOnlyField label="Display Name" value={contact.display_name} className="col-span-2" />
        <ReadOnlyField label="Company Name" value={contact.company_name} className="col-span-2" />
        <ReadOnlyField label="First Name" value={contact.first_name} />
        <ReadOnlyField label="Last Name" value={contact.last_name} />
        <ReadOnlyField label="Role" value={roleLabel(contact.role)} />
        <ReadOnlyField label="Their Account No." value={contact.reference_code} />
      </SectionCard>
      <SectionCard title="Contact Details">
        <ReadOnlyField label="Email" value={contact.email} className="col-span-2" />
        <ReadOnlyField label="Phone" value={contact.phone} />
        <ReadOnlyField label="Mobile" value={contact.mobile} />
        <ReadOnlyField label="Website" value={contact.website} className="col-span-2" />
        <ReadOnlyField label="VAT Number" value={contact.vat_number} />
        <ReadOnlyField
          label="Tags"
          value={
            tags.length > 0 &&
            tags.map((tag, index) => (
              <Badge key={index} variant="secondary" className="text-[10px]">
                {tag}
              </Badge>
            ))
          }
        />
      </SectionCard>
      <SectionCard title="Financial Defaults">
        <ReadOnlyField label="Payment Terms" value={`${contact.payment_terms_days} days`} />
      </SectionCard>
      <SectionCard title="Billing Address">
        <AddressFields
          values={[contact.address_line1, contact.address_line2, contact.city, contact.province, contact.postal_code, contact.country]}
        />
      </SectionCard>
      <SectionCard title="Shipping Address">
        {contact.shipping_same_as_billing ? (
          <p className="col-span-4 text-sm text-muted-foreground">Same as billing address</p>
        ) : (
          <AddressFields
            values={[
              contact.shipping_address_line1,
              contact.shipping_address_line2,
              contact.shipping_city,
              contact.shipping_province,
              contact.shipping_postal_code,
              contact.shipping_country,
            ]}
          />
        )}
      </SectionCard>
      <SectionCard title="Notes">
        <ReadOnlyField label="Notes" value={contact.notes} tall className="col-span-4" />
      </SectionCard>
    </>
  );
}
