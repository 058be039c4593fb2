#!/usr/bin/env bash
# Headless neovim formats BASIC files through `quillmar --lsp`; each written
# file must equal the modern layout of the original (line ends aside), and
# the fixture's NEXT without FOR must show as a diagnostic on its line. The
# modern layout to compare with is what `quillmar --style modern` writes.
#   neovim_test.sh QUILLMAR FIXTURE_FOLDER CORPUS_FOLDER
# Exit 77 (skipped) when nvim is missing.
set -euo pipefail
quillmar=$1
fixtures=$2
corpus=$3
command -v nvim >/dev/null || { echo "nvim not found"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# neovim's state, logs and caches stay in the temporary folder.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
  XDG_STATE_HOME=$work/state

failed=0
check() {  # FILE DIAGNOSTIC
  local file=$1 diagnostic=$2 name
  name=$(basename "$file")
  cp "$file" "$work/$name"
  chmod u+w "$work/$name"
  "$quillmar" --style modern -q --stdout "$work/$name" 2>/dev/null | tr -d '\r' >"$work/$name.expected"
  if ! QUILLMAR=$quillmar LSP_FILE=$work/$name LSP_DIAGNOSTIC=$diagnostic \
    timeout 300 nvim --headless -u NONE -i NONE -n -c "luafile $fixtures/neovim/format_buffer.lua" \
    </dev/null >"$work/$name.nvim.log" 2>&1; then
    echo "FAIL $name: neovim:"; cat "$work/$name.nvim.log"; failed=1; return
  fi
  if ! tr -d '\r' <"$work/$name" | cmp -s - "$work/$name.expected"; then
    echo "FAIL $name: the written file is not the modern layout:"
    tr -d '\r' <"$work/$name" | diff "$work/$name.expected" - | head -40
    failed=1; return
  fi
  echo "ok $name"
}

# The NEXT of line 7 closes nothing; the text before it holds bytes over
# 127, so the client must convert the column from UTF-16 units to bytes.
check "$fixtures/data/next_without_for.bas" '7:20:NEXT without FOR'
shopt -s nullglob
programs=("$corpus"/*.bas)
for program in "${programs[@]:0:3}"; do check "$program" ''; done
exit "$failed"
