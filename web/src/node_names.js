// Put before emscripten's module: in node its loader reads the .wasm file
// with require("fs") and __dirname, which an ES module does not have.
const inNode = typeof process === 'object' && typeof process.versions === 'object' && !!process.versions.node;
const require = inNode ? (await import('node:module')).createRequire(import.meta.url) : undefined;
const __dirname = inNode ? require('node:path').dirname(require('node:url').fileURLToPath(import.meta.url)) : '';
