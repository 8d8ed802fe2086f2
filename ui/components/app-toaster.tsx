import { CircleCheckIcon, OctagonXIcon } from 'lucide-react';
import type { CSSProperties } from 'react';
import { Toaster, type ToasterProps } from 'sonner';

// The toasts follow the system's appearance, not the app's colour scheme.
const toastIcons = {
  success: <CircleCheckIcon className="size-4" />,
  error: <OctagonXIcon className="size-4" />,
};

export function AppToaster(props: ToasterProps) {
  return (
    <Toaster
      theme="system"
      richColors
      position="bottom-right"
      icons={toastIcons}
      style={{ '--border-radius': 'var(--radius)' } as CSSProperties}
      {...props}
    />
  );
}
