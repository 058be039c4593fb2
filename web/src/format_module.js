// The end of the ES module (quillmar.js): one instance, made at loading.
// In node the .wasm file is read here: the loader would fetch a file: URL.
const instance = await Module(inNode ? { wasmBinary: require('node:fs').readFileSync(new URL('quillmar.wasm', import.meta.url)) } : {});
export const format = formatOf(instance);
