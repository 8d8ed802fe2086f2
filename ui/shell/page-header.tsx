import { useLocation } from 'react-router';
import { pageMetaForPath } from './page-meta';

export function PageHeader() {
  const { pathname } = useLocation();
  return (
    <header data-slot="page-header" className="flex h-14 shrink-0 items-center border-b bg-card px-6">
      <h1 className="font-display text-sm font-semibold tracking-tight text-foreground">
        {pageMetaForPath(pathname).title}
      </h1>
    </header>
  );
}
