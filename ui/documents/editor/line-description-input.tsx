import { memo, useCallback, useEffect, useLayoutEffect, useRef } from 'react';
import { flushSync } from 'react-dom';
import { Input } from '@/components/input';

export interface LineDescriptionInputProps {
  /** The line's description as the lines hold it. */
  value: string;
  /**
   * Hears the text typed when the typing pauses, and at once when the field loses the focus or its
   * form is submitted, so the lines hold every key before anything reads them.
   */
  onText(text: string): void;
  className?: string;
}

// Typing that pauses this long has ended for now; no figure depends on a description, so the lines
// can wait for it.
const kPauseMs = 250;

/**
 * A line's Description. The field keeps what is typed and the lines hear of it once the typing
 * pauses: drawing the lines inside each key's own event kept the key off the screen for twice as
 * long as a plain field takes. A description set from outside (a chosen product's) replaces the
 * field's text.
 */
export const LineDescriptionInput = memo(function LineDescriptionInput({
  value,
  onText,
  className,
}: LineDescriptionInputProps) {
  const field = useRef<HTMLInputElement>(null);
  // Typed and not yet handed over.
  const typed = useRef<string | null>(null);
  const pause = useRef<ReturnType<typeof setTimeout>>(undefined);
  const hear = useRef(onText);
  useLayoutEffect(() => {
    hear.current = onText;
  });
  const handOver = useCallback(() => {
    clearTimeout(pause.current);
    const text = typed.current;
    if (text === null) return;
    typed.current = null;
    hear.current(text);
  }, []);

  // While the field holds keys the lines have not heard of, its text is the newer.
  useLayoutEffect(() => {
    if (typed.current === null && field.current && field.current.value !== value) field.current.value = value;
  }, [value]);

  // A submit (Enter here, or a click that takes no focus) reads the lines as they are drawn: they
  // are drawn again with the text before the form's own handler runs.
  useEffect(() => {
    const form = field.current?.form;
    const handOverFirst = () => flushSync(handOver);
    form?.addEventListener('submit', handOverFirst, { capture: true });
    return () => {
      form?.removeEventListener('submit', handOverFirst, { capture: true });
      // A line removed while its text waits takes the text with it.
      clearTimeout(pause.current);
    };
  }, [handOver]);

  return (
    <Input
      ref={field}
      aria-label="Description"
      placeholder="Description…"
      defaultValue={value}
      onChange={(event) => {
        typed.current = event.target.value;
        clearTimeout(pause.current);
        pause.current = setTimeout(handOver, kPauseMs);
      }}
      onBlur={handOver}
      className={className}
    />
  );
});
