// The end of the page's script (quillmar-page.js), a classic script with the
// WebAssembly inside, so that the page works opened from a folder, where a
// browser loads neither modules nor other files.
window.quillmarReady = createQuillmar().then(formatOf);
