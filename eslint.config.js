import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import { defineConfig } from 'eslint/config';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Imports flow one way: screens (ui/*.tsx) → areas → shell → kit (ui/components) and data (ui/data).
// ui/documents is the code invoices and quotes share. Other folders are reached as '@/folder/file'
// (a parent path is refused), so a pattern on the specifier sees every import that leaves a folder.
const areas = ['contacts', 'products', 'invoices', 'quotes', 'documents', 'dashboard', 'settings', 'purchasing'];

// What an area takes from other areas: invoices and quotes build on the shared document code, and
// a quote's conversion writes an invoice; purchase orders total their lines as documents do; the
// dashboard sums and labels invoices. The shared document code itself takes no area.
// A new entry here is a design decision, not a lint fix.
const sharedAcrossAreas = {
  contacts: [],
  products: [],
  invoices: ['documents/.*'],
  quotes: ['documents/.*', 'invoices/invoice-data', 'invoices/invoice-writes'],
  documents: [],
  dashboard: ['invoices/invoice-amounts', 'invoices/invoice-status'],
  settings: [],
  purchasing: ['documents/lines/line-items'],
};

// The scripts that the shell puts in every page (native/shell/bridge/page_scripts.cpp).
const pageScripts = ['native/**/*.js'];

const anyOf = (names) => `(?:${names.join('|')})`;

const everywhere = [
  { group: ['../*'], message: "Reach another folder as '@/folder/file', so the folder rules see the import." },
  { regex: '^@/test/|\\.test$', message: 'Test helpers stay out of the program.' },
  { regex: '^@/(?:app-routes|main)$', message: 'Only the entry point takes the route table.' },
];

// The program's files in `folder`; tests may reach across to build their fixtures.
function importRules(folder, refused) {
  return {
    files: [`ui/${folder}/**/*.{ts,tsx}`],
    ignores: ['**/*.test.{ts,tsx}'],
    rules: { 'no-restricted-imports': ['error', { patterns: [...everywhere, refused] }] },
  };
}

const sharedLayer = (folder, above) => ({
  regex: `^@/${anyOf(above)}/`,
  message: `ui/${folder} lies below ${above.includes('shell') ? 'the shell and ' : ''}every area: it imports none of them.`,
});

function areaImportRules(area) {
  const others = areas.filter((other) => other !== area);
  const shared = sharedAcrossAreas[area];
  return importRules(area, {
    regex: `^@/${shared.length ? `(?!${anyOf(shared)}$)` : ''}${anyOf(others)}/`,
    message: `ui/${area} imports no other area beyond the pieces named in eslint.config.js: shared code belongs lower.`,
  });
}

export default defineConfig([
  { ignores: ['build*/', 'dist/', 'node_modules/', '.node/'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    ignores: pageScripts,
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    // The shell runs these in the web view before the interface, as classic scripts of the page.
    files: pageScripts,
    languageOptions: { sourceType: 'script', globals: globals.browser },
    rules: {
      // A name declared at the top would be a global that the page's own code can reach.
      'no-implicit-globals': ['error', { lexicalBindings: true }],
      'no-restricted-syntax': [
        'error',
        {
          selector: 'ImportDeclaration, ExportNamedDeclaration, ExportDefaultDeclaration, ExportAllDeclaration',
          message: 'A page script is a classic script: no imports or exports.',
        },
      ],
    },
  },
  {
    // The bootstrap runs it with whatever Node the machine has, before any package is installed.
    files: ['**/*.cjs'],
    languageOptions: { sourceType: 'commonjs' },
    rules: { '@typescript-eslint/no-require-imports': 'off' },
  },
  {
    files: ['ui/**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    // Test setup helpers carry use… names (useRealDatabase, useTimeZone) and call no React.
    files: ['ui/**/*.test.{ts,tsx}'],
    rules: { 'react-hooks/rules-of-hooks': 'off' },
  },
  {
    // Figures beyond a double's precision are what some tests feed the program on purpose.
    files: ['**/*.test.{ts,tsx}'],
    rules: { 'no-loss-of-precision': 'off' },
  },
  importRules('data', sharedLayer('data', [...areas, 'shell'])),
  importRules('components', sharedLayer('components', [...areas, 'shell'])),
  importRules('shell', sharedLayer('shell', areas)),
  ...areas.map(areaImportRules),
]);
