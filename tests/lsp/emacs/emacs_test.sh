#!/usr/bin/env bash
# Emacs in batch mode, with eglot as the client of `quillmar --lsp`, formats
# BASIC files; each saved file must equal the modern layout of the original
# (line ends aside), and the fixture's NEXT without FOR must show as a
# flymake warning on its line. The modern layout to compare with is what
# `quillmar --style modern` writes.
#   emacs_test.sh QUILLMAR FIXTURE_FOLDER CORPUS_FOLDER
# Exit 77 (skipped) when emacs or its eglot is missing.
set -euo pipefail
quillmar=$1
fixtures=$2
corpus=$3
command -v emacs >/dev/null || { echo "emacs not found"; exit 77; }
emacs --batch --eval "(require 'eglot)" >/dev/null 2>&1 ||
  { echo "eglot not found (Debian: elpa-eglot)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Emacs's own files stay in the temporary folder; --batch reads no init
# file, but the site start-up that loads Debian's packages (eglot).
export HOME=$work

failed=0
check() {  # FILE DIAGNOSTIC
  local file=$1 diagnostic=$2 name
  name=$(basename "$file")
  cp "$file" "$work/$name"
  chmod u+w "$work/$name"
  "$quillmar" --style modern -q --stdout "$work/$name" 2>/dev/null | tr -d '\r' >"$work/$name.expected"
  if ! QUILLMAR=$quillmar LSP_FILE=$work/$name LSP_DIAGNOSTIC=$diagnostic \
    timeout 300 emacs --batch -l "$fixtures/emacs/format_buffer.el" \
    </dev/null >"$work/$name.emacs.log" 2>&1; then
    echo "FAIL $name: emacs:"; tail -20 "$work/$name.emacs.log"; failed=1; return
  fi
  if ! tr -d '\r' <"$work/$name" | cmp -s - "$work/$name.expected"; then
    echo "FAIL $name: the saved file is not the modern layout:"
    tr -d '\r' <"$work/$name" | diff "$work/$name.expected" - | head -40
    failed=1; return
  fi
  echo "ok $name"
}

check "$fixtures/data/next_without_for.bas" '7:NEXT without FOR'
shopt -s nullglob
programs=("$corpus"/*.bas)
for program in "${programs[@]:0:3}"; do check "$program" ''; done
exit "$failed"
