// The playground: the source on the left, its modern layout on the right,
// laid out in the page by the WebAssembly build. The source is kept as bytes:
// a file opened or dropped is laid out as its own bytes, and its text is
// shown as UTF-8 when it is that, else one character a byte (Latin-1), and
// edits are encoded back the same way. The text and the options are kept in
// the URL fragment, so that a link shows the same thing. A classic script,
// after quillmar-page.js, so that the page works opened from a folder.
'use strict';

window.quillmarReady.then((format) => {
  const $ = (id) => document.getElementById(id);
  const source = $('source');
  const result = $('result');
  const optionNames = ['indent', 'keywords', 'blank-lines', 'indent-case', 'line-ends'];

  for (const step of [...Array(17).keys(), 'tab']) {
    $('indent').add(new Option(step === 'tab' ? 'a tab' : String(step), String(step), step === 4, step === 4));
  }

  let encoding = 'utf-8';
  let outputBytes = new Uint8Array();

  const latin1 = {
    decode: (bytes) => Array.from(bytes, (byte) => String.fromCharCode(byte)).join(''),
    encode: (text) => Uint8Array.from(text, (character) => character.charCodeAt(0) & 0xff),
  };

  function decode(bytes) {
    if (encoding === 'latin1') return latin1.decode(bytes);
    return new TextDecoder('utf-8').decode(bytes);
  }

  function encode(text) {
    return encoding === 'latin1' ? latin1.encode(text) : new TextEncoder().encode(text);
  }

  function options() {
    return {
      indent: $('indent').value,
      keywords: $('keywords').value,
      'blank-lines': $('blank-lines').value,
      'indent-case': $('indent-case').checked,
      'line-ends': $('line-ends').value,
    };
  }

  function toBase64(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  }

  function fromBase64(text) {
    const plain = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(plain, (character) => character.charCodeAt(0));
  }

  function saveState(bytes) {
    const state = new URLSearchParams();
    for (const [name, value] of Object.entries(options())) state.set(name, String(value));
    state.set('encoding', encoding);
    state.set('text', toBase64(bytes));
    history.replaceState(null, '', `#${state}`);
  }

  function loadState() {
    const state = new URLSearchParams(location.hash.slice(1));
    for (const name of optionNames) {
      if (!state.has(name)) continue;
      const control = $(name);
      if (control.type === 'checkbox') control.checked = state.get(name) === 'true';
      else control.value = state.get(name);
    }
    encoding = state.get('encoding') === 'latin1' ? 'latin1' : 'utf-8';
    if (state.has('text')) source.value = decode(fromBase64(state.get('text')));
  }

  function show(bytes) {
    const list = $('diagnostics');
    list.replaceChildren();
    $('problem').textContent = '';
    try {
      const laidOut = format(bytes, options());
      outputBytes = laidOut.output;
      result.value = decode(laidOut.output);
      for (const { line, column, message } of laidOut.diagnostics) {
        const item = document.createElement('li');
        item.textContent = `line ${line}, column ${column}: ${message}`;
        item.dataset.line = String(line);
        item.addEventListener('click', () => goToLine(line));
        list.append(item);
      }
    } catch (error) {
      outputBytes = new Uint8Array();
      result.value = '';
      $('problem').textContent = error.message;
    }
    saveState(bytes);
  }

  function goToLine(line) {
    const starts = source.value.split('\n').slice(0, line - 1).reduce((offset, text) => offset + text.length + 1, 0);
    source.focus();
    source.setSelectionRange(starts, starts);
  }

  function update() {
    show(encode(source.value));
  }

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    try {
      new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      encoding = 'utf-8';
    } catch {
      encoding = 'latin1';
    }
    source.value = decode(bytes);
    show(bytes);
  }

  source.addEventListener('input', update);
  for (const name of optionNames) $(name).addEventListener('change', update);
  $('file').addEventListener('change', (event) => event.target.files[0] && openFile(event.target.files[0]));
  source.addEventListener('dragover', (event) => {
    event.preventDefault();
    source.classList.add('dropping');
  });
  source.addEventListener('dragleave', () => source.classList.remove('dropping'));
  source.addEventListener('drop', (event) => {
    event.preventDefault();
    source.classList.remove('dropping');
    if (event.dataTransfer.files[0]) openFile(event.dataTransfer.files[0]);
  });
  $('save').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([outputBytes]));
    link.download = 'laid-out.bas';
    link.click();
    URL.revokeObjectURL(link.href);
  });

  loadState();
  update();
  document.body.dataset.ready = 'true';
});
