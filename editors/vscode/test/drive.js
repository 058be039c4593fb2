// Opens the workbench of a running code-server in headless Chromium with
// VS Code's test hooks: the `payload` parameter names the extension and the
// test suite, the workbench runs the suite in its extension host and calls
// codeAutomationExit with the exit status, which becomes this program's.
// With SCREENSHOT set, the workbench is saved there when the suite says it
// is ready for a picture.
//   node drive.js URL WORKSPACE EXTENSION_FOLDER TESTS_FOLDER
'use strict';

const { chromium } = require('playwright-core');

async function main() {
  const [url, workspace, extension, tests] = process.argv.slice(2);
  const authority = new URL(url).host;
  const remote = (folder) => `vscode-remote://${authority}${folder}`;
  const payload = JSON.stringify([
    ['extensionDevelopmentPath', remote(extension)],
    ['extensionTestsPath', remote(tests)],
    ['skipWelcome', 'true'],
  ]);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-dev-shm-usage'],
  });
  let status = 1;
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    page.on('pageerror', (error) => console.error(`workbench error: ${error.message}`));
    const exited = new Promise((resolve) => {
      page.exposeFunction('codeAutomationExit', (code) => resolve(code));
    });
    await page.exposeFunction('codeAutomationLog', async (type, args) => {
      console.log(...args);
      if (process.env.SCREENSHOT && String(args[0]).includes('ready for a picture')) {
        await page.screenshot({ path: process.env.SCREENSHOT });
      }
    });
    await page.goto(`${url}/?folder=${encodeURIComponent(workspace)}&payload=${encodeURIComponent(payload)}`);
    status = await exited;
  } finally {
    await browser.close();
  }
  return status;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.error(error);
    process.exit(1);
  },
);
