import {
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type ChangeEvent,
  type FormEvent,
  type ReactElement,
  type Ref,
} from 'react';
import { mergeClassNames } from './merge-class-names';

type Control = HTMLInputElement | HTMLTextAreaElement;

/** What a field passes on to the hook; its own handlers still run. */
export interface ValidationMessageProps<Element extends Control> {
  ref?: Ref<Element>;
  onInvalid?(event: FormEvent<Element>): void;
  onChange?(event: ChangeEvent<Element>): void;
  'aria-describedby'?: string;
  /** A refusal of the field's own ('' for none), beside the web view's checks: see `setCustomValidity`. */
  customValidity?: string;
  /**
   * Given, the caller draws the message where its layout has room (a grid cell has none) and hears
   * '' when it goes; otherwise the field draws it under itself.
   */
  onValidationMessage?(message: string): void;
}

function isRefused(element: Element | null): element is Control {
  return (
    (element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement) &&
    element.willValidate &&
    !element.validity.valid
  );
}

/**
 * A refused submit reports every refused field in the order of the form; the focus goes to the
 * first, so a field leaves it where an earlier refused field of the same form already has it.
 */
function takeFocus(control: Control): void {
  const focused = document.activeElement;
  const earlierHasIt =
    isRefused(focused) &&
    focused.form === control.form &&
    (focused === control || Boolean(focused.compareDocumentPosition(control) & Node.DOCUMENT_POSITION_FOLLOWING));
  if (!earlierHasIt) control.focus();
}

function assignRef<Element>(ref: Ref<Element> | undefined, node: Element | null): void {
  if (typeof ref === 'function') ref(node);
  else if (ref) ref.current = node;
}

/**
 * The web view draws no bubble for a field that refuses a submit, so its own message is shown as
 * text instead, and the focus moves to the first refused field. The message follows the value while
 * it stays refused and goes once the value is valid.
 */
export function useValidationMessage<Element extends Control>({
  ref,
  onInvalid,
  onChange,
  onValidationMessage,
  'aria-describedby': describedBy,
  customValidity,
}: ValidationMessageProps<Element>) {
  const element = useRef<Element | null>(null);
  const messageId = useId();
  const [message, setMessage] = useState('');
  const show = (next: string) => {
    if (next === message) return;
    setMessage(next);
    onValidationMessage?.(next);
  };
  const follow = (control: Control) => {
    if (message) show(control.validity.valid ? '' : control.validationMessage);
  };
  // A value set from outside (a chosen product) may have mended the field without a keystroke.
  useLayoutEffect(() => {
    if (!element.current) return;
    if (customValidity !== undefined) element.current.setCustomValidity(customValidity);
    follow(element.current);
  });

  const drawnHere = Boolean(message) && !onValidationMessage;
  return {
    /** Only while this field draws it itself. */
    message: drawnHere ? message : '',
    messageId,
    controlProps: {
      ref: (node: Element | null) => {
        element.current = node;
        assignRef(ref, node);
      },
      onInvalid: (event: FormEvent<Element>) => {
        show(event.currentTarget.validationMessage);
        takeFocus(event.currentTarget);
        onInvalid?.(event);
      },
      onChange: (event: ChangeEvent<Element>) => {
        follow(event.currentTarget);
        onChange?.(event);
      },
      'aria-invalid': message ? true : undefined,
      'aria-describedby': [describedBy, drawnHere ? messageId : undefined].filter(Boolean).join(' ') || undefined,
    },
  };
}

/** A refused field's message as a line of text. */
export function ValidationMessage({ id, message, className }: { id?: string; message: string; className?: string }) {
  return (
    <p
      id={id}
      data-slot="validation-message"
      role="alert"
      className={mergeClassNames('text-xs text-destructive', className)}
    >
      {message}
    </p>
  );
}

/** The field, and under it the message `useValidationMessage` answers while the field draws it itself. */
export function fieldWithMessage(field: ReactElement, { message, messageId }: { message: string; messageId: string }) {
  if (!message) return field;
  return (
    <>
      {field}
      <ValidationMessage id={messageId} message={message} />
    </>
  );
}
