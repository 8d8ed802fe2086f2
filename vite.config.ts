import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig, type Alias } from 'vite';
import { deferredPdfRenderer } from './tools/pdf-library/deferred-renderer';

const uiRoot = fileURLToPath(new URL('./ui', import.meta.url));
// react-router's package entry is its development build (developer notes on the error page, extra
// checks); the bundle takes the production build instead.
const routerBuild = fileURLToPath(new URL('./node_modules/react-router/dist/production/', import.meta.url));
const productionRouter = [
  { find: /^react-router$/, replacement: `${routerBuild}index.mjs` },
  { find: /^react-router\/dom$/, replacement: `${routerBuild}dom-export.mjs` },
];

// The PDF library carries what our documents never use: font files (only the built-in Helvetica is
// drawn), images, hyphenation patterns and renderers for older React versions. Leaving them out
// keeps the one script about 600 kB smaller. The renderer kept is the one for React 19.2 and later.
const pdfLibraryStubs = fileURLToPath(new URL('./tools/pdf-library/', import.meta.url));
const pdfReconciler = fileURLToPath(
  new URL('./node_modules/@react-pdf/reconciler/lib/reconciler-33.js', import.meta.url),
);
export const pdfLibraryAliases: Alias[] = [
  { find: /^@react-pdf\/reconciler$/, replacement: pdfReconciler },
  { find: /^fontkit$/, replacement: `${pdfLibraryStubs}no-fonts.js` },
  { find: /^(@react-pdf\/image|png-js)$/, replacement: `${pdfLibraryStubs}no-images.js` },
  { find: /^@react-pdf\/hyphenate\/en-us$/, replacement: `${pdfLibraryStubs}no-hyphenation.js` },
];

export default defineConfig(({ command }) => ({
  root: uiRoot,
  plugins: [react(), tailwindcss(), deferredPdfRenderer(pdfLibraryAliases)],
  resolve: {
    alias: [{ find: '@', replacement: uiRoot }, ...pdfLibraryAliases, ...(command === 'build' ? productionRouter : [])],
  },
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    // Everything is served from memory: no module preload polyfill, no source maps.
    modulePreload: { polyfill: false },
    sourcemap: false,
  },
}));
