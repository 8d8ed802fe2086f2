import { toast } from 'sonner';
import { vi } from 'vitest';

/** Watches the toasts an action ends in and silences the console error a failure logs. */
export function spyOnOutcome() {
  return {
    success: vi.spyOn(toast, 'success'),
    error: vi.spyOn(toast, 'error'),
    console: vi.spyOn(console, 'error').mockImplementation(() => {}),
  };
}
