import { Outlet } from 'react-router';
import { useDatabaseFailure } from '@/data/database-failure';
import { useInputOnScreen } from '@/data/input-on-screen';
import { DatabaseFailureMessage } from './database-failure-message';
import { PageHeader } from './page-header';
import { Sidebar } from './sidebar';

export function AppLayout() {
  const databaseFailure = useDatabaseFailure();
  // A form holding the user's input stays, with the failure told above it.
  const keepScreen = useInputOnScreen();
  return (
    <div data-slot="app-layout" className="flex h-screen overflow-hidden bg-background">
      <Sidebar />
      <div className="flex min-w-0 flex-1 flex-col">
        <PageHeader />
        <main data-slot="content" className="flex-1 overflow-y-auto p-6">
          {databaseFailure && <DatabaseFailureMessage failure={databaseFailure} besideForm={keepScreen} />}
          {(!databaseFailure || keepScreen) && <Outlet />}
        </main>
      </div>
    </div>
  );
}
