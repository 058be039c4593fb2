// Starts `quillmar --lsp` for BASIC documents: the program of the setting
// quillmar.path when it is set, else the one that comes with the extension,
// else `quillmar` on PATH. A program that cannot be run gives one error
// message saying what to do, and no server is started.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');
const { LanguageClient, RevealOutputChannelOn } = require('vscode-languageclient/node');

let client;
let output;
// What the extension told the user, newest last: the tests read it.
const shownErrors = [];

// The program to run, and where the choice came from.
function chooseProgram(extensionPath) {
  // Only the user's (machine) value: a workspace must not choose the program.
  const configured = vscode.workspace.getConfiguration('quillmar').inspect('path');
  const chosen = configured && configured.globalValue;
  if (typeof chosen === 'string' && chosen !== '') return { program: chosen, from: 'the setting quillmar.path' };
  const bundled = path.join(extensionPath, 'bin', process.platform === 'win32' ? 'quillmar.exe' : 'quillmar');
  if (fs.existsSync(bundled)) return { program: bundled, from: 'this extension' };
  return { program: 'quillmar', from: 'PATH' };
}

// Why `program` cannot serve, or null when `quillmar --version` answers.
function whyNotRunnable(program) {
  const run = childProcess.spawnSync(program, ['--version'], { encoding: 'utf8', timeout: 10000 });
  if (run.error) return run.error.code === 'ENOENT' ? 'was not found' : `cannot be run (${run.error.code || run.error.message})`;
  if (run.status !== 0) return `ended with status ${run.status === null ? run.signal : run.status}`;
  if (!/quillmar/i.test(run.stdout)) return 'does not say it is quillmar';
  return null;
}

function settingsForServer() {
  const config = vscode.workspace.getConfiguration('quillmar');
  const settings = {};
  for (const name of ['style', 'indent', 'keywords', 'blankLines', 'indentCase', 'spacing', 'indentSub', 'continuation']) {
    const value = config.get(name);
    // Unset (null) or empty: left to .editorconfig and the layout's defaults.
    if (value !== null && value !== undefined && value !== '') settings[name] = value;
  }
  return settings;
}

async function start(context) {
  const { program, from } = chooseProgram(context.extensionPath);
  const reason = whyNotRunnable(program);
  if (reason !== null) {
    const message =
      `quillmar cannot format BASIC files: the program "${program}" (from ${from}) ${reason}. ` +
      'Install quillmar on PATH, or set quillmar.path in your user settings to the quillmar program, then restart the server.';
    shownErrors.push(message);
    output.appendLine(message);
    vscode.window.showErrorMessage(message, 'Open Settings').then((choice) => {
      if (choice) vscode.commands.executeCommand('workbench.action.openSettings', 'quillmar.path');
    });
    return;
  }
  output.appendLine(`starting ${program} --lsp (from ${from})`);
  client = new LanguageClient(
    'quillmar',
    'quillmar',
    { command: program, args: ['--lsp'] },
    {
      documentSelector: [{ language: 'basic' }],
      initializationOptions: settingsForServer(),
      outputChannel: output,
      revealOutputChannelOn: RevealOutputChannelOn.Never,
    },
  );
  await client.start();
}

async function stop() {
  if (!client) return;
  const running = client;
  client = undefined;
  await running.stop();
}

async function activate(context) {
  output = vscode.window.createOutputChannel('quillmar');
  context.subscriptions.push(
    output,
    vscode.commands.registerCommand('quillmar.restartServer', async () => {
      await stop();
      await start(context);
    }),
    vscode.commands.registerCommand('quillmar.showOutput', () => output.show(true)),
    vscode.workspace.onDidChangeConfiguration(async (change) => {
      if (change.affectsConfiguration('quillmar.path')) {
        await stop();
        await start(context);
      } else if (change.affectsConfiguration('quillmar') && client) {
        // The server takes the settings of didChangeConfiguration bare.
        await client.sendNotification('workspace/didChangeConfiguration', { settings: settingsForServer() });
      }
    }),
  );
  await start(context);
  return { shownErrors, get client() { return client; } };
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
