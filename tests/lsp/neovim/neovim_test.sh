#!/usr/bin/env bash
# Headless neovim formats BASIC files through `quillmar --lsp`; each written
# file must equal the modern layout of the original (line ends aside), and
# the fixture's NEXT without FOR must show as a diagnostic on its line. The
# modern layout to compare with is what `quillmar --style modern` writes.
#   neovim_test.sh QUILLMAR FIXTURE_FOLDER CORPUS_FOLDER
# Exit 77 (skipped) when nvim is missing.
set -euo pipefail
command -v nvim >/dev/null || { echo "nvim not found"; exit 77; }
# shellcheck source-path=SCRIPTDIR source=../editor_checks.sh
source "$(dirname "$0")/../editor_checks.sh" "$@"

# neovim's state, logs and caches stay in the temporary folder.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state

run_editor() {  # FILE DIAGNOSTIC LOG
  QUILLMAR=$quillmar LSP_FILE=$1 LSP_DIAGNOSTIC=$2 \
    timeout 300 nvim --headless -u NONE -i NONE -n -c "luafile $fixtures/neovim/format_buffer.lua" \
    </dev/null >"$3" 2>&1
}

# The NEXT of line 7 closes nothing; the text before it holds bytes over
# 127, so the client must convert the column from UTF-16 units to bytes.
check_fixture_and_corpus '7:20:NEXT without FOR'
