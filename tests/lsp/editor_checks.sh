# shellcheck shell=bash
# The set-up and the checks that the tests of real editors as clients of
# `quillmar --lsp` share, sourced by each with its own arguments:
#   source editor_checks.sh QUILLMAR FIXTURE_FOLDER CORPUS_FOLDER
# QUILLMAR_CORPUS, when set, names the corpus folder instead. It sets
# `quillmar`, `fixtures`, `corpus` and `work`, a temporary folder removed at
# the end that is also HOME, so that the editor's own files stay in it. The
# test then defines `run_editor FILE DIAGNOSTIC LOG`, which opens FILE in the
# editor, expects the one DIAGNOSTIC (empty for none), formats the buffer,
# writes it and exits, its output in LOG; and ends with
# `check_fixture_and_corpus DIAGNOSTIC`, DIAGNOSTIC being the fixture's.
quillmar=$1
fixtures=$2
corpus=${QUILLMAR_CORPUS:-$3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work

failed=0

# The file the editor writes must equal the modern layout of the original
# (line ends aside): what `quillmar --style modern` writes.
check() {  # FILE DIAGNOSTIC
  local file=$1 diagnostic=$2 name
  name=$(basename "$file")
  cp "$file" "$work/$name"
  chmod u+w "$work/$name"
  "$quillmar" --style modern -q --stdout "$work/$name" 2>/dev/null | tr -d '\r' >"$work/$name.expected"
  if ! run_editor "$work/$name" "$diagnostic" "$work/$name.log"; then
    echo "FAIL $name: the editor:"; tail -n 40 "$work/$name.log"; failed=1; return
  fi
  if ! tr -d '\r' <"$work/$name" | cmp -s - "$work/$name.expected"; then
    echo "FAIL $name: the written file is not the modern layout:"
    tr -d '\r' <"$work/$name" | diff "$work/$name.expected" - | head -40
    failed=1; return
  fi
  echo "ok $name"
}

# The fixture's NEXT without FOR, on its line 7, and the first three
# programs of the corpus, when there is one; exits with the verdict.
check_fixture_and_corpus() {  # DIAGNOSTIC
  check "$fixtures/data/next_without_for.bas" "$1"
  shopt -s nullglob
  local programs=("$corpus"/*.bas) program
  if [ ${#programs[@]} -eq 0 ]; then
    echo "note: no corpus programs in $corpus; the fixture alone is checked" >&2
  fi
  for program in "${programs[@]:0:3}"; do check "$program" ''; done
  exit "$failed"
}
