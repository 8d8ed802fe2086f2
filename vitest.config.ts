import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { deferredPdfRenderer } from './tools/pdf-library/deferred-renderer';
import { pdfLibraryAliases } from './vite.config';

const uiRoot = fileURLToPath(new URL('./ui', import.meta.url));

export default defineConfig({
  plugins: [react(), deferredPdfRenderer(pdfLibraryAliases, { alwaysBundled: true })],
  resolve: { alias: [{ find: '@', replacement: uiRoot }] },
  // Vite looks "localhost" up unless the host is an address, and a bare chroot has no /etc/hosts.
  server: { host: '127.0.0.1' },
  test: {
    include: ['ui/**/*.test.{ts,tsx}', 'tools/*.test.ts'],
    environment: 'node',
  },
});
