// The set-up of a file of screen tests on the real database.
import { notifyManager } from '@tanstack/react-query';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeAll, vi } from 'vitest';
import { setInvokeTransport } from '@/data/bridge';
import { stubMissingDomApis } from './dom-stubs';
import type { RealDatabase } from './sql-bridge';

/**
 * Cache updates are drawn at once, the popups find the DOM calls they make, and after each test the
 * screen is gone and the clock, the mocks and the plain bridge are back.
 */
export function useScreenTests(database: RealDatabase): void {
  notifyManager.setScheduler((notify) => notify());
  beforeAll(stubMissingDomApis);
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    vi.restoreAllMocks();
    setInvokeTransport(database.bridge.invoke);
  });
}
