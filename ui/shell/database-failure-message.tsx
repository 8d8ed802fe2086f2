import { useQuery } from '@tanstack/react-query';
import { DatabaseIcon } from 'lucide-react';
import { databaseFileLocation, resolveDatabaseFile } from '@/data/database';
import type { DatabaseFailure } from '@/data/database-failure';

// The path cannot change while the program runs, so it is asked once; after a failure the general
// words stand.
function useDatabaseFile() {
  const { data } = useQuery({
    queryKey: ['database-file'],
    queryFn: resolveDatabaseFile,
    staleTime: Infinity,
    retry: false,
    retryOnMount: false,
    refetchOnWindowFocus: false,
  });
  return data;
}

function DatabaseFileLocation() {
  const file = useDatabaseFile();
  if (file) {
    return (
      <span data-slot="database-failure-file" className="break-all font-mono text-xs">
        {file}
      </span>
    );
  }
  return (
    <>
      <span data-slot="database-failure-file" className="font-mono text-xs">
        {databaseFileLocation.usual}
      </span>
      <span className="block text-xs text-muted-foreground">
        or {databaseFileLocation.configured} when XDG_CONFIG_HOME is set
      </span>
    </>
  );
}

export interface DatabaseFailureMessageProps {
  failure: DatabaseFailure;
  /** Drawn over a form that holds the user's input, which stays below it; otherwise in a screen's place. */
  besideForm?: boolean;
}

/** Stands where a screen would be while the database cannot be used, so no empty list looks like lost data. */
export function DatabaseFailureMessage({ failure, besideForm = false }: DatabaseFailureMessageProps) {
  return (
    <div
      data-slot={besideForm ? 'database-failure-notice' : 'database-failure'}
      role="alert"
      className={
        besideForm
          ? 'mb-4 flex flex-col gap-2 rounded-lg border border-destructive/40 bg-card p-4 text-sm'
          : 'mx-auto flex max-w-2xl flex-col gap-4 py-10 text-sm'
      }
    >
      <h2 className="flex items-center gap-2 text-lg font-semibold text-destructive">
        <DatabaseIcon className="size-5 shrink-0" />
        The database could not be opened
      </h2>
      <p className="text-muted-foreground">
        {besideForm
          ? 'What you typed stays in the form below, but saving it may fail.'
          : 'No records can be shown until the database file can be read.'}{' '}
        Quit Quorvex before you move, replace or restore the file.
      </p>
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-2">
        <dt className="font-medium">Error</dt>
        <dd data-slot="database-failure-error" className="break-words font-mono text-xs">
          {failure.error}
        </dd>
        <dt className="font-medium">File</dt>
        <dd>
          <DatabaseFileLocation />
        </dd>
      </dl>
    </div>
  );
}
