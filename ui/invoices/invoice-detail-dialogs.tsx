import { QuestionDialog, type ConfirmDialogProps } from '@/components/question-dialog';

export function MarkPaidDialog(props: ConfirmDialogProps) {
  return <QuestionDialog {...props} question="Mark this invoice as paid?" confirmLabel="Mark Paid" />;
}

export function VoidDialog({ number, ...props }: ConfirmDialogProps & { number: string }) {
  return (
    <QuestionDialog
      {...props}
      question={`Void invoice ${number}?`}
      details={
        <div className="space-y-2">
          <p>
            This will permanently cancel the invoice. <strong>This action cannot be undone.</strong>
          </p>
          <p className="text-muted-foreground">
            The invoice will be marked as void and can no longer be edited, paid, or sent. A voided invoice remains on
            record for audit purposes.
          </p>
        </div>
      }
      confirmLabel="Yes, void this invoice"
      destructive
    />
  );
}
