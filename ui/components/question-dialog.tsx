import type { ReactElement, ReactNode } from 'react';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from './alert-dialog';

export interface ConfirmDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  onConfirm(): void;
}

export interface QuestionDialogFrameProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  question: ReactNode;
  /** One element under the question: what the action does. */
  details?: ReactElement;
  /** The action's button, after "Cancel". */
  children: ReactNode;
  /** While the action runs the dialog stays: "Cancel" is disabled, Escape does nothing. */
  busy?: boolean;
}

// The kit's alert dialog opens with the focus on Cancel and ignores clicks outside it.

/** A question before an action: the question, what the action does, "Cancel" and the action's button. */
export function QuestionDialogFrame({
  open,
  onOpenChange,
  question,
  details,
  children,
  busy = false,
}: QuestionDialogFrameProps) {
  return (
    <AlertDialog
      open={open}
      onOpenChange={(next) => {
        if (next || !busy) onOpenChange(next);
      }}
    >
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>{question}</AlertDialogTitle>
          {details ? <AlertDialogDescription asChild>{details}</AlertDialogDescription> : null}
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel disabled={busy}>Cancel</AlertDialogCancel>
          {children}
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

/** A yes-or-no question: the action's button closes the dialog and confirms. */
export function QuestionDialog({
  confirmLabel,
  destructive = false,
  onConfirm,
  ...frame
}: ConfirmDialogProps &
  Omit<QuestionDialogFrameProps, 'children'> & {
    confirmLabel: string;
    destructive?: boolean;
  }) {
  return (
    <QuestionDialogFrame {...frame}>
      <AlertDialogAction variant={destructive ? 'destructive' : 'default'} onClick={onConfirm}>
        {confirmLabel}
      </AlertDialogAction>
    </QuestionDialogFrame>
  );
}
