// The native program, to compare the browser build with: QUILLMAR names it,
// by default build/quillmar of the checkout.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.QUILLMAR || path.join(root, 'build/quillmar');

// Each option set, as format() takes it and as the command line's flags.
export const optionSets = [
  {},
  { indent: 2 },
  { indent: 'tab' },
  { indent: 0 },
  { keywords: 'upper' },
  { keywords: 'lower' },
  { keywords: 'title' },
  { 'blank-lines': 0 },
  { 'blank-lines': 1 },
  { 'indent-case': 'no' },
  { 'line-ends': 'crlf' },
  { 'line-ends': 'lf' },
  { indent: 3, keywords: 'upper', 'blank-lines': 1, 'indent-case': false },
];

export function flagsOf(options) {
  return Object.entries(options).flatMap(([name, value]) => [
    `--${name}`,
    typeof value === 'boolean' ? (value ? 'yes' : 'no') : String(value),
  ]);
}

// The native program's layout of `bytes`, and its faults as line and message.
export function nativeLayout(bytes, options) {
  const run = spawnSync(native, ['--style', 'modern', '--no-config', '-q', ...flagsOf(options), '-'], {
    input: bytes,
    maxBuffer: 1 << 28,
  });
  assert.equal(run.status, 0, `${native} failed: ${run.stderr}`);
  const diagnostics = run.stderr
    .toString('latin1')
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => {
      const found = /^-:(\d+):\d+: warning: (.*)$/.exec(line);
      assert.ok(found, `not a diagnostic: ${line}`);
      return { line: Number(found[1]), message: found[2] };
    });
  return { output: new Uint8Array(run.stdout), diagnostics };
}
