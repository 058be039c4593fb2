// The playground page in headless Chromium, opened from its folder (a file:
// address, no server): a pasted program and a changed option give the
// native program's layout and faults, a link with the page's fragment shows
// the same, and a Latin-1 file opened in the page is laid out and saved as
// the same bytes as natively. With SCREENSHOT set, a picture of the page is
// saved there.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { nativeLayout } from './native.mjs';

// playwright-core is installed outside the checkout and found through NODE_PATH.
const { chromium } = createRequire(import.meta.url)('playwright-core');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageAddress = pathToFileURL(path.join(root, 'web/dist/index.html')).href;

let browser;

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
});

after(async () => {
  await browser?.close();
});

async function openPage(url = pageAddress) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 760 }, acceptDownloads: true });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, errors };
}

async function shown(page) {
  const result = await page.inputValue('#result');
  const diagnostics = await page.$$eval('#diagnostics li', (items) =>
    items.map((item) => {
      const [, line, message] = /^line (\d+), column \d+: (.*)$/.exec(item.textContent);
      return { line: Number(line), message };
    }),
  );
  return { result, diagnostics };
}

const program = fs.readFileSync(path.join(root, 'tests/lsp/data/next_without_for.bas'));
const chosen = { indent: '2', keywords: 'upper', 'blank-lines': '2', 'indent-case': true };

test('a pasted program with a changed option is laid out as natively', async () => {
  const { page, errors } = await openPage();
  await page.focus('#source');
  await page.keyboard.insertText(program.toString('utf8'));
  await page.selectOption('#indent', '2');
  await page.selectOption('#keywords', 'upper');
  const expected = nativeLayout(program, chosen);
  const { result, diagnostics } = await shown(page);
  assert.equal(result, Buffer.from(expected.output).toString('utf8'));
  assert.deepEqual(diagnostics, expected.diagnostics);
  assert.ok(expected.diagnostics.length > 0, 'the program has a fault to show');

  // A link with the fragment shows the same.
  const again = await openPage(page.url());
  assert.deepEqual(await shown(again.page), { result, diagnostics });
  assert.equal(await again.page.inputValue('#indent'), '2');
  if (process.env.SCREENSHOT) await page.screenshot({ path: process.env.SCREENSHOT });
  assert.deepEqual([...errors, ...again.errors], []);
});

test('a Latin-1 file opened in the page is saved as the native bytes', async () => {
  const bytes = Buffer.concat([
    Buffer.from('FOR i = 1 TO 3\r\nIF i THEN PRINT "'),
    Buffer.from([0xe9, 0x81, 0xff]),
    Buffer.from('"\r\nSELECT CASE i\r\nCASE 1\r\nPRINT 1\r\nEND SELECT\r\nNEXT\r\n'),
  ]);
  const { page } = await openPage();
  await page.setInputFiles('#file', { name: 'latin1.bas', mimeType: 'text/plain', buffer: bytes });
  await page.waitForFunction(() => document.getElementById('result').value.includes('SELECT'));
  await page.uncheck('#indent-case');
  await page.selectOption('#line-ends', 'lf');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = fs.readFileSync(await download.path());
  const expected = nativeLayout(bytes, { 'indent-case': 'no', 'line-ends': 'lf' });
  assert.ok(saved.equals(Buffer.from(expected.output)), `saved:\n${saved.toString('latin1')}`);
});
