import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

const uiRoot = fileURLToPath(new URL('./ui', import.meta.url));
// react-router's package entry is its development build (developer notes on the error page, extra
// checks); the bundle takes the production build instead.
const routerBuild = fileURLToPath(new URL('./node_modules/react-router/dist/production/', import.meta.url));
const productionRouter = [
  { find: /^react-router$/, replacement: `${routerBuild}index.mjs` },
  { find: /^react-router\/dom$/, replacement: `${routerBuild}dom-export.mjs` },
];

export default defineConfig(({ command }) => ({
  root: uiRoot,
  plugins: [react(), tailwindcss()],
  resolve: {
    alias: [{ find: '@', replacement: uiRoot }, ...(command === 'build' ? productionRouter : [])],
  },
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    // Everything is served from memory: no module preload polyfill, no source maps.
    modulePreload: { polyfill: false },
    sourcemap: false,
  },
}));
