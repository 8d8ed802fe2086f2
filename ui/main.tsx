import { QueryClientProvider } from '@tanstack/react-query';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { createBrowserRouter } from 'react-router';
import { RouterProvider } from 'react-router/dom';
import { AppToaster } from '@/components/app-toaster';
import { TooltipProvider } from '@/components/tooltip';
import { queryClient } from '@/shell/query-client';
import { SettingsThemeProvider } from '@/shell/settings-theme-provider';
import { appRoutes } from './app-routes';
import './index.css';

const appRouter = createBrowserRouter(appRoutes);
// The built-in error page names a location without a route; the console gets it as well.
// Errors thrown while drawing are logged by React itself.
appRouter.subscribe(({ errors }) => {
  if (errors) console.error(...Object.values(errors));
});

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <SettingsThemeProvider>
        <TooltipProvider>
          <RouterProvider router={appRouter} />
          <AppToaster />
        </TooltipProvider>
      </SettingsThemeProvider>
    </QueryClientProvider>
  </StrictMode>,
);
