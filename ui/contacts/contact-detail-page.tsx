import { useLocation, useParams } from 'react-router';
import { Badge } from '@/components/badge';
import { CentredLine } from '@/components/centred-line';
import { BackLink, DetailHeader } from '@/components/detail-header';
import { ReadOnlyField } from '@/components/read-only-field';
import { SectionCard } from '@/components/section-card';
import { capitalised } from '@/data/capitalised';
import type { Contact } from '@/data/records';
import { useClicksBegunHere } from '@/shell/click-series';
import { useContact } from './contact-data';
import { addressLabels, contactSectionPath, phoneOrMobile, splitTags } from './contact-display';

export function ContactDetailPage() {
  const { id } = useParams();
  const section = contactSectionPath(useLocation().pathname);
  const { data: contact, isPending } = useContact(id);
  // The second click of a double click on the editor's save must not press Edit here.
  const ignoreEarlierClicks = useClicksBegunHere();

  if (isPending) return <CentredLine text="Loading…" />;
  if (!contact) return <CentredLine text="Contact not found" />;
  return (
    <div
      data-slot="contact-detail-page"
      className="mx-auto flex max-w-6xl flex-col gap-4"
      onClickCapture={ignoreEarlierClicks}
    >
      <BackLink to={section}>{section === '/suppliers' ? 'Suppliers' : 'Customers'}</BackLink>
      <ContactHeader contact={contact} editPath={`${section}/${contact.id}/edit`} />
      <ContactSections contact={contact} />
    </div>
  );
}

function ContactHeader({ contact, editPath }: { contact: Contact; editPath: string }) {
  const phone = phoneOrMobile(contact);
  return (
    <DetailHeader
      title={contact.display_name}
      details={
        <>
          {contact.reference_code ? <span className="font-mono">{contact.reference_code}</span> : null}
          {contact.email ? <span>{contact.email}</span> : null}
          {phone ? <span>{phone}</span> : null}
        </>
      }
      badges={
        <>
          <Badge variant="outline">{capitalised(contact.role)}</Badge>
          {contact.is_archived ? <Badge variant="secondary">Archived</Badge> : <Badge>Active</Badge>}
        </>
      }
      editPath={editPath}
    />
  );
}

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
        <ReadOnlyField label="Role" value={capitalised(contact.role)} />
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
          values={[
            contact.address_line1,
            contact.address_line2,
            contact.city,
            contact.province,
            contact.postal_code,
            contact.country,
          ]}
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
