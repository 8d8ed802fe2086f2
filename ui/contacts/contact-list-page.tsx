import { Building2Icon, PlusIcon, UserIcon } from 'lucide-react';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { ListRow, ListTextCell } from '@/components/list-row';
import { SearchField } from '@/components/search-field';
import { capitalised } from '@/data/capitalised';
import type { Contact } from '@/data/records';
import { usePagination } from '@/shell/paging';
import { RecordList } from '@/shell/record-list';
import { useContacts } from './contact-data';
import { contactListTexts, phoneOrMobile } from './contact-display';

// The free-text columns share what the phone number and role leave, in these proportions.
const columns = [
  { label: 'Name', className: 'w-[35%]' },
  { label: 'Company', className: 'w-[25%]' },
  { label: 'Email', className: 'w-[40%]' },
  { label: 'Phone' },
  { label: 'Role', className: 'w-20' },
];

type ListRole = 'client' | 'supplier';

/** Customers and suppliers each start with an empty search on page 1, also when moving between them. */
export function ContactListPage({ role }: { role: ListRole }) {
  return <ContactList key={role} role={role} />;
}

function ContactList({ role }: { role: ListRole }) {
  const texts = contactListTexts(role);
  const navigate = useNavigate();
  const [search, setSearch] = useState('');
  const pagination = usePagination();
  const { data, isPending } = useContacts(role, pagination.page, pagination.pageSize, search || undefined);

  const changeSearch = (text: string) => {
    setSearch(text);
    pagination.setPage(1);
  };

  return (
    <RecordList
      slot="contact-list-page"
      toolbar={
        <>
          <SearchField
            aria-label={`Search ${texts.plural}`}
            placeholder={`Search ${texts.plural}…`}
            value={search}
            onValueChange={changeSearch}
          />
          <div className="flex-1" />
          <Button size="sm" onClick={() => navigate(`${texts.path}/new`)}>
            <PlusIcon />
            New {texts.singular}
          </Button>
        </>
      }
      columns={columns}
      loading={isPending}
      rows={data?.data.map((contact) => (
        <ContactRow key={contact.id} contact={contact} open={() => navigate(`${texts.path}/${contact.id}`)} />
      ))}
      emptyText={`No ${texts.plural} found`}
      pagination={pagination}
      answeredTotal={data?.total}
    />
  );
}

function ContactRow({ contact, open }: { contact: Contact; open(): void }) {
  const Icon = contact.company_name ? Building2Icon : UserIcon;
  return (
    <ListRow data-slot="contact-row" onOpen={open}>
      <ListTextCell
        className="px-4 py-2 font-medium"
        text={contact.display_name}
        lead={
          <Icon
            data-icon={contact.company_name ? 'company' : 'person'}
            className="mr-2 size-3.5 shrink-0 text-muted-foreground"
          />
        }
      />
      <ListTextCell className="px-4 py-2" text={contact.company_name} />
      <ListTextCell className="px-4 py-2" text={contact.email} />
      <ListTextCell bounded className="px-4 py-2" text={phoneOrMobile(contact)} />
      <td className="px-4 py-2">
        <Badge variant="outline">{capitalised(contact.role)}</Badge>
      </td>
    </ListRow>
  );
}
