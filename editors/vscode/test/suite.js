// The extension's tests, run by the workbench in its extension host (the
// extensionTestsPath of a test run). Each case works on files in the open
// workspace folder; the expected texts are the modern layout as the
// `quillmar` program writes it with an indent of 4.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');

const folder = () => vscode.workspace.workspaceFolders[0].uri.fsPath;

const program = [
  'sub Greet (n)',
  'for i=1 to n',
  'if i mod 2=0 then',
  'print "even";i',
  'else',
  'print "odd";i',
  'end if',
  'next i',
  'end sub',
  '',
].join('\n');

const laidOut = [
  'sub Greet (n)',
  '    for i=1 to n',
  '        if i mod 2=0 then',
  '            print "even";i',
  '        else',
  '            print "odd";i',
  '        end if',
  '    next i',
  'end sub',
  '',
].join('\n');

function waitFor(what, test, timeoutMs = 20000) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const poll = () => {
      const value = test();
      if (value) return resolve(value);
      if (Date.now() - started > timeoutMs) return reject(new Error(`gave up waiting for ${what}`));
      setTimeout(poll, 100);
    };
    poll();
  });
}

async function openFile(name, text) {
  const file = path.join(folder(), name);
  fs.writeFileSync(file, text);
  const document = await vscode.workspace.openTextDocument(file);
  const editor = await vscode.window.showTextDocument(document);
  return { file, document, editor };
}

// Every editor closed, unsaved changes dropped, so that no dialog asks.
async function closeAll() {
  for (let left = 20; left > 0 && vscode.window.visibleTextEditors.length > 0; left -= 1) {
    await vscode.commands.executeCommand('workbench.action.revertAndCloseActiveEditor');
  }
  await vscode.commands.executeCommand('workbench.action.closeAllEditors');
}

async function api() {
  const extension = vscode.extensions.getExtension('quillmar.quillmar');
  assert.ok(extension, 'the extension quillmar.quillmar is there');
  return extension.activate();
}

const cases = [
  ['the language is basic for .bas, .BAS, .bi and .bm', async () => {
    for (const name of ['lang.bas', 'LANG2.BAS', 'lang.bi', 'lang.bm']) {
      const { document } = await openFile(name, 'PRINT 1\n');
      assert.strictEqual(document.languageId, 'basic', name);
    }
  }],

  ['Format Document gives the modern layout', async () => {
    await api();
    const { document } = await openFile('whole.bas', program);
    await vscode.commands.executeCommand('editor.action.formatDocument');
    assert.strictEqual(document.getText(), laidOut);
  }],

  ['Format Selection changes the selected lines only', async () => {
    await api();
    const { document, editor } = await openFile('range.bas', program);
    // Lines 3 to 5 (from 1): the IF, its PRINT and the ELSE.
    editor.selection = new vscode.Selection(2, 0, 4, 4);
    await vscode.commands.executeCommand('editor.action.formatSelection');
    const lines = document.getText().split('\n');
    const before = program.split('\n');
    const after = laidOut.split('\n');
    assert.deepStrictEqual(lines, [...before.slice(0, 2), ...after.slice(2, 5), ...before.slice(5)]);
  }],

  ['format on save writes the laid-out file', async () => {
    await api();
    const config = vscode.workspace.getConfiguration('editor', { languageId: 'basic' });
    await config.update('formatOnSave', true, vscode.ConfigurationTarget.Workspace, true);
    try {
      const { file, document, editor } = await openFile('saved.bas', '');
      await editor.edit((edit) => edit.insert(new vscode.Position(0, 0), program));
      assert.ok(await document.save(), 'the document was saved');
      assert.strictEqual(fs.readFileSync(file, 'utf8'), laidOut);
    } finally {
      await config.update('formatOnSave', undefined, vscode.ConfigurationTarget.Workspace, true);
    }
  }],

  ['a FOR without NEXT is a warning in Problems', async () => {
    await api();
    const { document } = await openFile('open_for.bas', 'PRINT 1\nFOR i = 1 TO 3\nPRINT i\n');
    const found = await waitFor('a diagnostic', () => {
      const all = vscode.languages.getDiagnostics(document.uri);
      return all.length > 0 && all;
    });
    assert.strictEqual(found.length, 1, JSON.stringify(found));
    assert.strictEqual(found[0].severity, vscode.DiagnosticSeverity.Warning);
    assert.strictEqual(found[0].source, 'quillmar');
    assert.strictEqual(found[0].range.start.line, 1);
    assert.match(found[0].message, /FOR/);
  }],

  ['the settings reach the server, and the restart command starts a new one', async () => {
    const extension = await api();
    const config = vscode.workspace.getConfiguration('quillmar');
    await config.update('indent', 2, vscode.ConfigurationTarget.Global);
    await config.update('keywords', 'title', vscode.ConfigurationTarget.Global);
    try {
      const before = extension.client;
      await vscode.commands.executeCommand('quillmar.restartServer');
      assert.notStrictEqual(extension.client, before, 'a new client');
      assert.ok(extension.client.isRunning());
      const { document } = await openFile('settings.bas', 'do while x\nif y then exit do\nloop\n');
      await vscode.commands.executeCommand('editor.action.formatDocument');
      assert.strictEqual(document.getText(), 'Do While x\n  If y Then Exit Do\nLoop\n');
    } finally {
      await config.update('indent', undefined, vscode.ConfigurationTarget.Global);
      await config.update('keywords', undefined, vscode.ConfigurationTarget.Global);
    }
  }],

  ['Enter lays out the line it ends and indents the new one from its block', async () => {
    await api();
    const config = vscode.workspace.getConfiguration('quillmar');
    // Upper-case keywords: only the server, not VS Code's own indenting, changes the ended line.
    await config.update('keywords', 'upper', vscode.ConfigurationTarget.Global);
    try {
      const { document, editor } = await openFile('typed.bas', '');
      const steps = [
        ['sub a', 'SUB a\n    '],
        ['if x then', 'SUB a\n    IF x THEN\n        '],
        ['print 1', 'SUB a\n    IF x THEN\n        PRINT 1\n        '],
        ['end if', 'SUB a\n    IF x THEN\n        PRINT 1\n    END IF\n    '],
      ];
      for (const [typed, expected] of steps) {
        await vscode.commands.executeCommand('type', { text: typed });
        await vscode.commands.executeCommand('type', { text: '\n' });
        await waitFor(`the layout after "${typed}"`, () => document.getText() === expected).catch(() => {
          assert.strictEqual(document.getText(), expected);
        });
        const lastLine = expected.split('\n').pop();
        assert.deepStrictEqual(editor.selection.active, new vscode.Position(document.lineCount - 1, lastLine.length));
      }
    } finally {
      await config.update('keywords', undefined, vscode.ConfigurationTarget.Global);
    }
  }],

  ['a broken quillmar.path gives one error, and a good one starts the server again', async () => {
    const extension = await api();
    const config = vscode.workspace.getConfiguration('quillmar');
    const missing = path.join(folder(), 'no-such-quillmar');
    const unreadable = path.join(folder(), 'not-a-program');
    fs.writeFileSync(unreadable, 'quillmar\n', { mode: 0o644 });
    const failing = path.join(folder(), 'failing-quillmar');
    fs.writeFileSync(failing, '#!/bin/sh\nexit 3\n', { mode: 0o755 });
    const broken = [
      [missing, /was not found/],
      [unreadable, /cannot be run \(EACCES\)/],
      [failing, /ended with status 3/],
    ];
    try {
      for (const [program, reason] of broken) {
        const errorsBefore = extension.shownErrors.length;
        await config.update('path', program, vscode.ConfigurationTarget.Global);
        await waitFor(`the error of ${program}`, () => extension.shownErrors.length > errorsBefore);
        // Anything else that would be shown comes within the restart.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.strictEqual(extension.shownErrors.length, errorsBefore + 1, extension.shownErrors.join('\n'));
        const message = extension.shownErrors[extension.shownErrors.length - 1];
        assert.ok(message.includes(`"${program}" (from the setting quillmar.path)`), message);
        assert.match(message, reason);
        assert.match(message, /set quillmar\.path in your user settings/);
        assert.strictEqual(extension.client, undefined, 'no server runs');
      }
    } finally {
      await config.update('path', undefined, vscode.ConfigurationTarget.Global);
    }
    await waitFor('the server', () => extension.client && extension.client.isRunning());
  }],
];

async function run() {
  let failed = 0;
  for (const [name, test] of cases) {
    try {
      await test();
      console.log(`ok ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}: ${error && error.stack ? error.stack : error}`);
    }
    await closeAll();
  }
  // Left open for a picture of the workbench: a laid-out file and a warning.
  const { document } = await openFile('showcase.bas', `${program}FOR j = 1 TO 3\nPRINT j\n`);
  await vscode.commands.executeCommand('editor.action.formatDocument');
  await waitFor('the warning', () => vscode.languages.getDiagnostics(document.uri).length > 0).catch(() => {});
  await vscode.commands.executeCommand('notifications.clearAll');
  await vscode.commands.executeCommand('workbench.actions.view.problems');
  console.log('the workbench is ready for a picture');
  // The driver takes it while the server still runs: its warnings go with it.
  await new Promise((resolve) => setTimeout(resolve, 3000));
  console.log(`${cases.length - failed} passed, ${failed} failed`);
  if (failed > 0) throw new Error(`${failed} of the extension's tests failed`);
}

module.exports = { run };
