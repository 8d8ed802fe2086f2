import { ArrowLeftIcon, PencilIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { Button } from './button';
import { Card } from './card';

/** The link back to a record's list: an arrow pointing left and the list's name. */
export function BackLink({ to, children }: { to: string; children: ReactNode }) {
  return (
    <Link to={to} className="flex w-fit items-center gap-1.5 text-sm text-muted-foreground hover:text-foreground">
      <ArrowLeftIcon className="size-4" />
      {children}
    </Link>
  );
}

export interface DetailHeaderProps {
  title: string;
  /** Small muted texts under the title. */
  details: ReactNode;
  /** Shown at the right, before "Edit". */
  badges: ReactNode;
  editPath: string;
}

/** The card at the top of a record's detail screen. */
export function DetailHeader({ title, details, badges, editPath }: DetailHeaderProps) {
  return (
    <Card className="flex-row items-center justify-between gap-4 px-6 py-4">
      <div className="min-w-0">
        <h2 className="truncate text-lg font-semibold">{title}</h2>
        <div className="flex flex-wrap gap-x-3 text-sm text-muted-foreground">{details}</div>
      </div>
      <div className="flex shrink-0 items-center gap-2">
        {badges}
        <Button asChild variant="outline" size="sm">
          <Link to={editPath}>
            <PencilIcon />
            Edit
          </Link>
        </Button>
      </div>
    </Card>
  );
}
