// The browser build lays out every corpus program with each option set
// exactly as the native program does: the same bytes, and the same faults
// on the same lines. QUILLMAR names the native program (by default
// build/quillmar), QUILLMAR_CORPUS the corpus (by default ../shared/corpus
// beside the checkout); the project's own fixtures are laid out as well.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { format } from '../dist/quillmar.js';
import { nativeLayout, optionSets } from './native.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const corpus = process.env.QUILLMAR_CORPUS || path.join(root, '../shared/corpus');

function programs() {
  const files = [
    path.join(root, 'tests/lsp/data/next_without_for.bas'),
    ...fs.readdirSync(path.join(root, 'tests/data/layout')).map((name) => path.join(root, 'tests/data/layout', name)),
  ];
  if (fs.existsSync(corpus)) {
    for (const name of fs.readdirSync(corpus).sort()) {
      files.push(path.join(corpus, name));
    }
  } else {
    console.log(`no corpus at ${corpus}: the fixtures only`);
  }
  return files.filter((file) => /\.(bas|bi|bm)$/i.test(file) && fs.statSync(file).isFile());
}

test('the corpus is there, or said to be missing', () => {
  assert.ok(programs().length >= 2);
});

for (const options of optionSets) {
  test(`every program with ${JSON.stringify(options)}`, () => {
    for (const file of programs()) {
      const bytes = new Uint8Array(fs.readFileSync(file));
      const expected = nativeLayout(bytes, options);
      const result = format(bytes, options);
      assert.ok(result.output instanceof Uint8Array);
      assert.ok(Buffer.from(result.output).equals(Buffer.from(expected.output)), `${path.basename(file)}: the bytes differ`);
      assert.deepEqual(
        result.diagnostics.map(({ line, message }) => ({ line, message })),
        expected.diagnostics,
        path.basename(file),
      );
      for (const { column } of result.diagnostics) assert.ok(Number.isInteger(column) && column >= 1);
    }
  });
}

test('an option that means nothing is refused, as on the command line', () => {
  for (const options of [{ indent: 17 }, { keywords: 'shout' }, { 'line-ends': 'cr' }, { 'indent-case': 'maybe' }, { tabs: 1 }]) {
    assert.throws(() => format(new Uint8Array([65]), options), RangeError, JSON.stringify(options));
  }
});

test('the bytes are taken as bytes: code page 437 and Latin-1 pass through unchanged', () => {
  const bytes = new Uint8Array([...Buffer.from('if x then\nprint "'), 0x81, 0xe9, 0xff, ...Buffer.from('"\nend if\n')]);
  const { output } = format(bytes, {});
  assert.deepEqual([...output], [...Buffer.from('if x then\n    print "'), 0x81, 0xe9, 0xff, ...Buffer.from('"\nend if\n')]);
});
