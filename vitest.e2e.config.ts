import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The end-to-end tests drive the real program: one file at a time, generous but bounded waits.
export default defineConfig({
  // A test that drives the interface's own data functions reaches them, and their imports, as the build does.
  resolve: { alias: [{ find: '@', replacement: fileURLToPath(new URL('./ui', import.meta.url)) }] },
  // Vite looks "localhost" up unless the host is an address, and a bare chroot has no /etc/hosts.
  server: { host: '127.0.0.1' },
  test: {
    include: ['tests/e2e/**/*.e2e.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 90_000,
    hookTimeout: 90_000,
    teardownTimeout: 30_000,
  },
});
