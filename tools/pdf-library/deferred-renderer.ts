import { fileURLToPath } from 'node:url';
import { build, type Alias, type Plugin } from 'vite';

// The PDF library is large and does much work when its modules are evaluated (font metrics, Unicode
// tables): in the web view that is a few hundred milliseconds of start-up for a feature used now and
// then. It stays inside the one script, but as a function that runs when the first document is rendered.
//
// `virtual:pdf-renderer` exports `loadPdfRenderer()`. In a build it is the library bundled apart (with
// the same aliases) as CommonJS and wrapped in that function, sharing the interface's React. The tests
// ask for the same bundle, so documents are checked as the program draws them; the dev server takes a
// plain dynamic import.

const virtualId = 'virtual:pdf-renderer';
const resolvedId = `\0${virtualId}`;
const entry = fileURLToPath(new URL('./renderer-entry.ts', import.meta.url));
const shared = ['react', 'react/jsx-runtime'];

// The React reconciler inside comes in a production and a development form, which must match the React
// it shares: production in the program, development in the tests.
async function bundleApart(aliases: Alias[], mode: 'production' | 'development'): Promise<string> {
  const result = await build({
    configFile: false,
    logLevel: 'warn',
    resolve: { alias: aliases },
    define: {
      'process.env.NODE_ENV': JSON.stringify(mode),
      // Two libraries ask for their own address: pdfkit for PDF/A colour profiles, the layout engine
      // for its WebAssembly, which is inlined. Neither is used, and a fixed address keeps the bundle
      // from reaching for Node's "url" module when no document is around (the Node tests).
      'import.meta.url': JSON.stringify('file:///pdf-renderer.js'),
    },
    build: {
      write: false,
      minify: true,
      lib: { entry, formats: ['cjs'], fileName: 'pdf-renderer' },
      rollupOptions: { external: shared },
    },
  });
  const [output] = Array.isArray(result) ? result : [result];
  if (!('output' in output)) throw new Error('the PDF renderer bundle produced no output');
  return output.output[0].code;
}

function wrapped(code: string): string {
  const imports = shared.map((id, index) => `import shared${index} from ${JSON.stringify(id)};`).join('\n');
  const table = shared.map((id, index) => `${JSON.stringify(id)}: shared${index}`).join(', ');
  return `${imports}
const sharedModules = { ${table} };
let renderer;
export function loadPdfRenderer() {
  if (!renderer) {
    const module = { exports: {} };
    (function (require, module, exports) {
${code}
    })((id) => sharedModules[id], module, module.exports);
    renderer = module.exports;
  }
  return Promise.resolve(renderer);
}
`;
}

export function deferredPdfRenderer(aliases: Alias[], { alwaysBundled = false } = {}): Plugin {
  let bundled = alwaysBundled;
  let mode: 'production' | 'development' = 'production';
  return {
    name: 'deferred-pdf-renderer',
    configResolved(config) {
      bundled ||= config.command === 'build';
      mode = config.isProduction ? 'production' : 'development';
    },
    resolveId(id) {
      return id === virtualId ? resolvedId : null;
    },
    async load(id) {
      if (id !== resolvedId) return null;
      if (!bundled) return `export const loadPdfRenderer = () => import(${JSON.stringify(entry)});`;
      return wrapped(await bundleApart(aliases, mode));
    },
  };
}
