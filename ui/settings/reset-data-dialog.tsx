import { LoaderCircleIcon } from 'lucide-react';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { Button } from '@/components/button';
import { Input } from '@/components/input';
import { QuestionDialogFrame } from '@/components/question-dialog';
import { useResetAllData } from '@/data/data-reset';

export const resetConfirmation = 'RESET';

/** Asks for "RESET", typed exactly, before deleting all business data. */
export function ResetDataDialog({ open, onOpenChange }: { open: boolean; onOpenChange(open: boolean): void }) {
  const navigate = useNavigate();
  const [typed, setTyped] = useState('');
  const close = () => {
    setTyped('');
    onOpenChange(false);
  };
  const reset = useResetAllData({
    onSuccess: () => {
      close();
      toast.success('All data has been cleared');
      navigate('/');
    },
    onError: (error) => {
      console.error(error);
      toast.error('Reset failed — please try again');
    },
  });

  return (
    <QuestionDialogFrame
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      busy={reset.isPending}
      question="Reset all application data?"
      details={
        <div className="flex flex-col gap-3">
          <p>
            This will permanently delete <strong>all invoices, quotes, customers, products, and payments</strong>.
            Document number counters will reset to 1.
          </p>
          <p className="text-muted-foreground">
            Your business profile and app settings will not be affected. This action cannot be undone.
          </p>
          <label className="flex flex-col gap-1.5 text-xs">
            <span>
              Type <strong className="font-mono">{resetConfirmation}</strong> to confirm
            </span>
            <Input
              className="font-mono"
              placeholder={resetConfirmation}
              value={typed}
              onChange={(event) => setTyped(event.target.value)}
            />
          </label>
        </div>
      }
    >
      {/* A plain button: the dialog stays open while the reset runs. */}
      <Button
        type="button"
        variant="destructive"
        size="sm"
        disabled={typed !== resetConfirmation || reset.isPending}
        onClick={() => reset.mutate()}
      >
        {reset.isPending && <LoaderCircleIcon className="animate-spin" />}
        Yes, delete everything
      </Button>
    </QuestionDialogFrame>
  );
}
