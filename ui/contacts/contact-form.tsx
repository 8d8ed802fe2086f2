import { useForm, useWatch, type UseFormReturn } from 'react-hook-form';
import { useParams } from 'react-router';
import { CentredLine } from '@/components/centred-line';
import { RecordEditorForm } from '@/components/record-editor-form';
import { useEditorRecord } from '@/data/editor-record';
import type { ContactRole } from '@/data/records';
import { useRecordSave } from '@/shell/use-record-save';
import { useContact, useCreateContact, useUpdateContact } from './contact-data';
import { displayNameToSave, savedContactPath } from './contact-display';
import {
  BillingSection,
  DetailsSection,
  FinancialSection,
  IdentitySection,
  NotesSection,
  ShippingSection,
} from './contact-form-sections';
import { newContactValues, storedContactValues, type ContactFormValues } from './contact-form-values';

export function ContactForm({ defaultRole = 'client' }: { defaultRole?: ContactRole }) {
  const { id } = useParams();
  const editId = id && id !== 'new' ? id : undefined;
  const stored = useEditorRecord(editId ?? '', useContact(editId), (contact) => contact);

  // A missing or unreadable contact offers no form: saving it would report a save of nothing.
  if (editId && stored.status === 'missing') return <CentredLine text="Contact not found" />;
  if (editId && stored.status === 'failed') {
    return <CentredLine text={`The contact could not be loaded: ${String(stored.error)}`} />;
  }
  const loaded = editId && stored.status === 'loaded' ? stored.record : undefined;
  // Remounting once the row arrives loads it exactly once; later re-reads never overwrite typed input.
  return (
    <ContactEditor
      key={`${editId ?? 'new'}:${defaultRole}:${loaded ? 'loaded' : 'start'}`}
      editId={editId}
      ready={!editId || Boolean(loaded)}
      startValues={loaded ? storedContactValues(loaded) : newContactValues(defaultRole)}
    />
  );
}

interface ContactEditorProps {
  editId: string | undefined;
  /** False in edit mode until the stored contact has loaded; saving waits for it. */
  ready: boolean;
  startValues: ContactFormValues;
}

function ContactEditor({ editId, ready, startValues }: ContactEditorProps) {
  const form = useForm<ContactFormValues>({ defaultValues: startValues });
  const createContact = useCreateContact();
  const updateContact = useUpdateContact();
  const texts = { success: editId ? 'Contact updated' : 'Contact created', failure: 'Failed to save contact' };
  const { saving, save } = useRecordSave(texts, async (values: ContactFormValues) => {
    const data = { ...values, display_name: displayNameToSave(values) };
    const savedId = editId ?? (await createContact.mutateAsync(data));
    if (editId) await updateContact.mutateAsync({ id: editId, data });
    return savedContactPath(savedId, data.role);
  });

  return (
    <RecordEditorForm
      slot="contact-form"
      title={<EditorTitle form={form} editing={Boolean(editId)} />}
      submitLabel={editId ? 'Save Changes' : 'Create Contact'}
      saving={saving}
      ready={ready}
      onSubmit={form.handleSubmit(save)}
    >
      <IdentitySection form={form} />
      <DetailsSection form={form} />
      <FinancialSection form={form} />
      <BillingSection form={form} />
      <ShippingSection form={form} />
      <NotesSection form={form} />
    </RecordEditorForm>
  );
}

function EditorTitle({ form, editing }: { form: UseFormReturn<ContactFormValues>; editing: boolean }) {
  const [role, displayName] = useWatch({ control: form.control, name: ['role', 'display_name'] });
  if (editing) return displayName || 'Edit Contact';
  return role === 'supplier' ? 'New Supplier' : 'New Customer';
}
