/** A document screen's only line while its document loads, or when there is none. */
export function CentredNote({ text }: { text: string }) {
  return <p className="py-20 text-center text-sm text-muted-foreground">{text}</p>;
}
