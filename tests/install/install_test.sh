#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there:
# the program, the manual page (rendered without a warning) and the bash
# completion; then makes the Debian package and checks its contents and its
# lintian report.
#   install_test.sh BUILD_FOLDER
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmar-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL - $*" >&2; exit 1; }
pass() { echo "ok - $*"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/quillmar share/man/man1/quillmar.1.gz share/bash-completion/completions/quillmar \
  share/doc/quillmar/copyright share/doc/quillmar/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
pass "the program, the page, the completion and the documents are installed"

version=$("$prefix/bin/quillmar" --version)
case $version in "quillmar 2.1"*) pass "the installed program runs: $version" ;; *) fail "--version gave: $version" ;; esac

warnings=$(zcat "$prefix/share/man/man1/quillmar.1.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the page: $warnings"
rendered=$(MANWIDTH=80 man -l "$prefix/share/man/man1/quillmar.1.gz" 2>&1 | col -b)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
  grep -q "^$section" <<<"$rendered" || fail "the page has no $section section"
done
pass "the page renders with every section and no warning"

completions=$(bash -c '
  source "$1"
  COMP_WORDS=(quillmar --style ""); COMP_CWORD=2; _quillmar; echo "${COMPREPLY[*]}"
  COMP_WORDS=(quillmar --keyw); COMP_CWORD=1; _quillmar; echo "${COMPREPLY[*]}"' bash \
  "$prefix/share/bash-completion/completions/quillmar")
[ "$completions" = $'classic modern\n--keywords' ] || fail "completion gave: $completions"
pass "the completion offers styles and options"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/quillmar_*_*.deb)
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/quillmar ./usr/share/man/man1/quillmar.1.gz ./usr/share/bash-completion/completions/quillmar \
  ./usr/share/doc/quillmar/copyright ./usr/share/doc/quillmar/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libc6 <<<"$depends" || fail "no shared-library dependencies: $depends"
pass "$(basename "$deb") holds every file and depends on: $depends"

if command -v lintian >/dev/null; then
  report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  if grep -q '^E:' <<<"$report"; then fail "lintian reports errors: $report"; fi
  pass "lintian reports no error${report:+ (its other notes: $report)}"
else
  echo "lintian is missing: run scripts/install-deps" >&2
  exit 1
fi
