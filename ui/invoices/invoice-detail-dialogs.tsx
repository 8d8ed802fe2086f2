import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from '@/components/alert-dialog';
import { QuestionDialog, type ConfirmDialogProps } from '@/documents/question-dialog';

export function MarkPaidDialog(props: ConfirmDialogProps) {
  return <QuestionDialog {...props} question="Mark this invoice as paid?" confirmLabel="Mark Paid" />;
}

export function VoidDialog({ number, open, onOpenChange, onConfirm }: ConfirmDialogProps & { number: string }) {
  return (
    <AlertDialog open={open} onOpenChange={onOpenChange}>
      <AlertDialogContent>
        <AlertDialogHeader>
          <AlertDialogTitle>Void invoice {number}?</AlertDialogTitle>
          <AlertDialogDescription asChild>
            <div className="space-y-2">
              <p>
                This will permanently cancel the invoice. <strong>This action cannot be undone.</strong>
              </p>
              <p className="text-muted-foreground">
                The invoice will be marked as void and can no longer be edited, paid, or sent. A voided invoice
                remains on record for audit purposes.
              </p>
            </div>
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>Cancel</AlertDialogCancel>
          <AlertDialogAction variant="destructive" onClick={onConfirm}>
            Yes, void this invoice
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
