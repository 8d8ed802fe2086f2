/** A document's notes and terms, each only when there is text, with its line breaks kept. */
export function DocumentNotes({ notes, terms }: { notes: string; terms: string }) {
  const blocks = [
    { label: 'Notes', text: notes },
    { label: 'Terms', text: terms },
  ].filter(({ text }) => text);
  return (
    <div className="flex max-w-lg gap-8 text-sm text-muted-foreground">
      {blocks.map(({ label, text }) => (
        <div key={label} data-slot="document-note" data-label={label}>
          <div className="mb-1 text-xs font-semibold uppercase">{label}</div>
          <p className="whitespace-pre-wrap">{text}</p>
        </div>
      ))}
    </div>
  );
}
