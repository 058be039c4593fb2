#!/usr/bin/env bash
# Emacs in batch mode, with eglot as the client of `quillmar --lsp`, formats
# BASIC files; each saved file must equal the modern layout of the original
# (line ends aside), and the fixture's NEXT without FOR must show as a
# flymake warning on its line. The modern layout to compare with is what
# `quillmar --style modern` writes.
#   emacs_test.sh QUILLMAR FIXTURE_FOLDER CORPUS_FOLDER
# Exit 77 (skipped) when emacs or its eglot is missing.
set -euo pipefail
command -v emacs >/dev/null || { echo "emacs not found"; exit 77; }
emacs --batch --eval "(require 'eglot)" >/dev/null 2>&1 ||
  { echo "eglot not found (Debian: elpa-eglot)"; exit 77; }
# Emacs's own files stay in the temporary folder, which is HOME; --batch
# reads no init file, but the site start-up that loads Debian's packages
# (eglot).
# shellcheck source-path=SCRIPTDIR source=../editor_checks.sh
source "$(dirname "$0")/../editor_checks.sh" "$@"

run_editor() {  # FILE DIAGNOSTIC LOG
  QUILLMAR=$quillmar LSP_FILE=$1 LSP_DIAGNOSTIC=$2 \
    timeout 300 emacs --batch -l "$fixtures/emacs/format_buffer.el" </dev/null >"$3" 2>&1
}

check_fixture_and_corpus '7:NEXT without FOR'
