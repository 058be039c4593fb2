// The one call of the browser build, format(), over an instance of
// emscripten's module: it copies the bytes in and the result out.
function withText(instance, text, use) {
  const size = instance.lengthBytesUTF8(text) + 1;
  const pointer = instance._malloc(size);
  try {
    instance.stringToUTF8(text, pointer, size);
    return use(pointer);
  } finally {
    instance._free(pointer);
  }
}

// Lays out the bytes of a BASIC file in the modern style. `options` are the
// modern flags of the command line without their dashes: indent (0 to 16 or
// "tab"), keywords, "blank-lines", "indent-case" (yes, no or a boolean) and
// "line-ends". The result: the laid-out bytes, and the faults of block
// structure with their 1-based line and byte column.
function formatOf(instance) {
  return function format(bytes, options = {}) {
    if (!(bytes instanceof Uint8Array)) throw new TypeError('format() takes the bytes of a file as a Uint8Array');
    instance._quillmar_reset();
    for (const [name, value] of Object.entries(options)) {
      if (value === undefined || value === null || value === '') continue;
      const word = typeof value === 'boolean' ? (value ? 'yes' : 'no') : String(value);
      const refused = withText(instance, name, (namePointer) =>
        withText(instance, word, (valuePointer) => instance._quillmar_option(namePointer, valuePointer)),
      );
      if (refused) throw new RangeError(instance.UTF8ToString(instance._quillmar_problem()));
    }
    const input = instance._malloc(Math.max(bytes.length, 1));
    let failed;
    try {
      instance.HEAPU8.set(bytes, input);
      failed = instance._quillmar_format(input, bytes.length);
    } finally {
      instance._free(input);
    }
    if (failed) throw new Error(instance.UTF8ToString(instance._quillmar_problem()));
    const start = instance._quillmar_output();
    const output = instance.HEAPU8.slice(start, start + instance._quillmar_output_size());
    const diagnostics = [];
    for (let index = 0; index < instance._quillmar_diagnostic_count(); index += 1) {
      diagnostics.push({
        line: instance._quillmar_diagnostic_line(index),
        column: instance._quillmar_diagnostic_column(index),
        message: instance.UTF8ToString(instance._quillmar_diagnostic_message(index)),
      });
    }
    return { output, diagnostics };
  };
}
