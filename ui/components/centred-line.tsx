/** A screen that has nothing to show but one line: loading, or a record that is not there. */
export function CentredLine({ text }: { text: string }) {
  return (
    <div data-slot="centred-line" className="flex h-full items-center justify-center text-sm text-muted-foreground">
      {text}
    </div>
  );
}
