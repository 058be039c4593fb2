#!/usr/bin/env bash
# End-to-end tests of quillmar on a real terminal: the program runs inside
# tmux at 80x25, keys go in with send-keys and the screen comes back with
# capture-pane. One scenario group per call, so that ctest names failures.
#
#   terminal_test.sh BINARY CORPUS GROUP [SANITIZED]
#
# CORPUS is a folder of real BASIC programs; the environment variable
# QUILLMAR_CORPUS, when set, names it instead. Without one, the program of the
# layout fixture (tests/data/layout) stands in for the corpus.
# GROUP is one of: dialogue keys big_run interrupt_dialogue
# interrupt_processing fatal_signal small_terminal hang_up ending_signals
# interrupt_blocked (see each group_ function).
# SANITIZED is 1 for a sanitizer build: the timing-ratio check is then skipped
# (the instrumented binary's speed says nothing about the screen).
#
# Every wait polls the pane for what it expects, up to a generous deadline,
# so that a loaded machine only makes the test slower, never red.
set -euo pipefail

binary=$(readlink -f "$1")
corpus=$(readlink -f "${QUILLMAR_CORPUS:-$2}" || true)
fixture=$(readlink -f "$(dirname "$0")/../data/layout/program.bas")
group=$3
sanitized=${4:-0}
case "$sanitized" in
  "" | 0 | OFF | off | NO | no | FALSE | false) sanitized=0 ;;
  *) sanitized=1 ;;
esac

command -v tmux >/dev/null || { echo "tmux is missing: run scripts/install-deps" >&2; exit 1; }
[ -x "$binary" ] || { echo "no program at $binary" >&2; exit 1; }

# --- the test's own world -------------------------------------------------

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmar-terminal.XXXXXX")
export TMUX_TMPDIR=$work  # the server's socket lives in the test's folder
unset TMUX TMUX_PANE
socket="quillmar-$group-$$"
cat >"$work/tmux.conf" <<'EOF'
set -g default-terminal screen
set -g status off
set -g escape-time 0
set -g history-limit 0
set -g remain-on-exit off
EOF

tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }

cleanup() {
  local job
  for job in $(jobs -p); do kill "$job" 2>/dev/null || true; done  # a FIFO's writer or reader left over
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP  # a test stopped from outside cleans up too

# A deadline in seconds for each wait; a sanitizer build is slower.
if [ "$sanitized" = 1 ]; then wait_limit=180; else wait_limit=60; fi

checks=0
pass() {
  checks=$((checks + 1))
  echo "ok - $*"
}

session=""  # the tmux target of the current scenario
folder=""   # its working folder

fail() {
  echo "FAIL - $*" >&2
  if [ -n "$session" ] && tm has-session -t "$session" 2>/dev/null; then
    echo "--- pane ($(tm display -p -t "$session" '#{pane_width}x#{pane_height}, cursor #{cursor_x},#{cursor_y}, visible #{cursor_flag}')):" >&2
    tm capture-pane -p -t "$session" | sed 's/^/|/' >&2 || true
  fi
  if [ -n "$folder" ] && [ -s "$folder/stderr" ]; then
    echo "--- program's standard error:" >&2
    cat "$folder/stderr" >&2
  fi
  exit 1
}

now_ms() {
  local t=${EPOCHREALTIME/./}
  echo $((t / 1000))
}

# --- the pane -------------------------------------------------------------

# start_scenario NAME WIDTH HEIGHT [PRELUDE]: a folder and a pane in which a
# shell records the terminal settings, runs quillmar there (after the shell
# command PRELUDE), and records its exit status and the settings after it.
start_scenario() {
  local name=$1 width=$2 height=$3 prelude=${4:-:}
  session=$name
  folder="$work/$name"
  mkdir -p "$folder"
  cat >"$folder/pane.sh" <<EOF
cd '$folder'
stty -g >stty.before
echo \$\$ >shell.pid
$prelude
'$binary' 2>stderr
echo \$? >status.part
stty -g >stty.after
mv status.part status
read -r _
EOF
  tm new-session -d -s "$name" -x "$width" -y "$height" "bash --norc --noprofile '$folder/pane.sh'" </dev/null
  local size
  size=$(tm display -p -t "$name" '#{pane_width}x#{pane_height}')
  [ "$size" = "${width}x${height}" ] || fail "$name: the pane is $size, not ${width}x${height}"
}

end_scenario() {
  tm kill-session -t "$session" 2>/dev/null || true
  session=""
}

send() { tm send-keys -t "$session" "$@"; }      # key names
type_text() { tm send-keys -t "$session" -l "$1"; }  # literal text

# The pane's rows without trailing blanks.
pane_text() { tm capture-pane -p -t "$session" | sed 's/ *$//'; }

# 1-based "row,column" of the pane's cursor.
pane_cursor() {
  local xy
  xy=$(tm display -p -t "$session" '#{cursor_y},#{cursor_x}')
  echo "$((${xy%,*} + 1)),$((${xy#*,} + 1))"
}

# screen_of HEIGHT: builds a whole screen from "ROW|text" lines on standard input.
screen_of() {
  local height=$1
  awk -v height="$height" -F'|' '
    { row = $1; sub(/^[0-9]+\|/, ""); rows[row] = $0 }
    END { for (r = 1; r <= height; r++) { t = rows[r]; sub(/ +$/, "", t); print t } }'
}

# wait_for_screen DESCRIPTION EXPECTED [CURSOR]: polls until the pane shows
# EXPECTED row for row (and the cursor stands at CURSOR, "row,column").
wait_for_screen() {
  local what=$1 expected=$2 cursor=${3:-} deadline now seen at
  deadline=$(($(now_ms) + wait_limit * 1000))
  for (( ; ; )); do
    seen=$(pane_text)
    if [ "$seen" = "$expected" ]; then
      at=$(pane_cursor)
      if [ -z "$cursor" ] || [ "$at" = "$cursor" ]; then
        pass "$what"
        return 0
      fi
    fi
    now=$(now_ms)
    if [ "$now" -gt "$deadline" ]; then
      echo "--- expected screen:" >&2
      printf '%s\n' "$expected" | sed 's/^/|/' >&2
      echo "--- difference (expected, seen):" >&2
      diff <(printf '%s\n' "$expected") <(printf '%s\n' "$seen") >&2 || true
      [ -n "$cursor" ] && echo "--- cursor expected at $cursor, seen at $(pane_cursor)" >&2
      fail "$what: the screen did not come"
    fi
    sleep 0.05
  done
}

# wait_for_text DESCRIPTION TEXT: polls until TEXT (fixed string) is in the pane.
wait_for_text() {
  local what=$1 text=$2 deadline
  text="${text%"${text##*[! ]}"}"  # the pane's rows carry no trailing blanks
  deadline=$(($(now_ms) + wait_limit * 1000))
  until pane_text | grep -qF -- "$text"; do
    [ "$(now_ms)" -le "$deadline" ] || fail "$what: \"$text\" did not show"
    sleep 0.05
  done
  pass "$what"
}

# wait_for_exit [PID]: polls until the pane's shell has recorded quillmar's
# status. PID, when given, is quillmar's process, killed when it has not
# ended in time: once its terminal has gone, nothing else would end it.
wait_for_exit() {
  local pid=${1:-} deadline
  deadline=$(($(now_ms) + wait_limit * 1000))
  until [ -f "$folder/status" ]; do
    if [ "$(now_ms)" -gt "$deadline" ]; then
      [ ! -f "$folder/status.part" ] ||
        fail "$session: quillmar ended with $(cat "$folder/status.part"), but the pane's shell did not record it"
      ps -o pid,pgid,sid,stat,wchan:24,args -C "$(basename "$binary")" >&2 || true
      [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
      fail "$session: quillmar did not end"
    fi
    sleep 0.02
  done
}

# check_exit_without_terminal STATUS [PID]: for a scenario whose terminal
# has gone, with no screen left to look at: quillmar (PID, as wait_for_exit
# takes it) ended with STATUS and wrote nothing to standard error.
check_exit_without_terminal() {
  local want=$1 got
  wait_for_exit "${2:-}"
  got=$(cat "$folder/status")
  [ "$got" = "$want" ] || fail "$session: exit status $got, not $want"
  pass "$session: exit status $want"
  [ ! -s "$folder/stderr" ] || fail "$session: the program wrote to standard error"
}

# check_exit STATUS [REPORT]: quillmar ended with STATUS and left the
# terminal as it found it: the same settings, the cursor visible, the normal
# screen back. With REPORT, its standard error must hold that text; without,
# it must be empty.
check_exit() {
  local want=$1 report=${2:-} got
  wait_for_exit
  got=$(cat "$folder/status")
  [ "$got" = "$want" ] || fail "$session: exit status $got, not $want"
  pass "$session: exit status $want"
  cmp -s "$folder/stty.before" "$folder/stty.after" ||
    fail "$session: terminal settings changed: $(cat "$folder/stty.before") became $(cat "$folder/stty.after")"
  pass "$session: stty -g the same before and after"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "$session: the cursor is hidden after exit"
  pass "$session: the cursor is visible after exit"
  [ "$(tm display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "$session: still on the alternate screen after exit"
  pass "$session: back on the normal screen"
  if [ -n "$report" ]; then
    grep -qF -- "$report" "$folder/stderr" || fail "$session: standard error does not tell \"$report\""
    pass "$session: standard error tells \"$report\""
  elif [ -s "$folder/stderr" ]; then
    fail "$session: the program wrote to standard error"
  fi
}

# file_hashes FILE...: one line per file: its SHA-256, or what it is when
# there are no bytes to hash (a FIFO, or no file at all).
file_hashes() {
  local f
  for f in "$@"; do
    if [ -p "$f" ]; then
      echo "fifo $f"
    elif [ -f "$f" ]; then
      sha256sum -- "$f"
    else
      echo "absent $f"
    fi
  done
}

# check_unchanged BEFORE FILE...: the files hash as BEFORE (from file_hashes) did.
check_unchanged() {
  local before=$1 after
  shift
  after=$(file_hashes "$@")
  [ "$after" = "$before" ] || fail "$session: files changed:
$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after"))"
  pass "$session: $# files the same bytes before and after"
}

# wait_blocked_in PID WHAT PATTERN: polls until the process PID waits in the
# kernel in a function matching PATTERN (its wchan, or its kernel stack).
wait_blocked_in() {
  local pid=$1 what=$2 pattern=$3 deadline where
  deadline=$(($(now_ms) + wait_limit * 1000))
  for (( ; ; )); do
    where="$(cat "/proc/$pid/wchan" 2>/dev/null) $(cat "/proc/$pid/stack" 2>/dev/null)"
    if printf '%s\n' "$where" | grep -qE -- "$pattern"; then
      pass "$session: quillmar waits $what"
      return 0
    fi
    [ ! -f "$folder/status" ] || fail "$session: quillmar ended before it waited $what"
    [ "$(now_ms)" -le "$deadline" ] || fail "$session: quillmar does not wait $what (it waits in: $where)"
    sleep 0.02
  done
}

# The run's own texts.
banner="Basic Source Code Structuring Program - Quillmar.Exe Version 2.1"
notice=$( (printf '\r' | "$binary" || true) | sed -n 2p)  # its wording is the program's choice
[ -n "$notice" ] || fail "the headless run shows no notice on row 2"
input_prompt="Input Filename (With Full Path) : "
output_prompt="Output Filename (With Full Path) : "
notes="7|[Important Note]
8|Blank Lines Between Subroutines And Functions Will Be Protected.
9|All Text Inside Quotes Will Be Protected."
q1="Remove Blank Lines (Y/N) : "
q2="Change Entire Code To Upper/Lower Case (N/U/L) : "
q3="Capitalize Initials Of All Text : (Y/N) : "
q4="Number The Lines In The Output File (Y/N) : "
q5="Remove REM's Lines (Y/N) : "
q6="Change REM's to same case (N/U/L) : "
ready="Ready To Continue [Q/Y/N] : "
head_rows="1|$banner
2|$notice"

# The corpus programs in name order, one a line; none without a corpus.
corpus_programs() {
  [ -n "$corpus" ] && [ -d "$corpus" ] || return 0
  find "$corpus" -maxdepth 1 -name '*.bas' | sort
}
if [ -z "$(corpus_programs)" ]; then
  echo "note: no corpus at ${corpus:-${QUILLMAR_CORPUS:-$2}}; the layout fixture stands in for it" \
    "(set QUILLMAR_CORPUS, with cmake -DQUILLMAR_CORPUS=DIR or the environment variable, to a folder of BASIC programs)" >&2
fi

# A real program: the first of the corpus, or the layout fixture.
small_program() {
  local first
  first=$(corpus_programs | head -n 1)
  echo "${first:-$fixture}"
}

# make_big_file PATH LINES: corpus files (or the fixture) one after another
# until PATH holds at least LINES lines. Files with the end-of-text byte 26
# are left out, as the reading would stop there.
make_big_file() {
  local path=$1 lines=$2 files=() f
  while IFS= read -r f; do
    LC_ALL=C grep -q $'\x1a' "$f" || files+=("$f")
  done < <(corpus_programs)
  [ ${#files[@]} -gt 0 ] || files=("$fixture")
  cat "${files[@]}" >"$work/one-round.bas"
  # A round of some thousands of lines at least, so that few rounds are counted.
  while [ "$(wc -l <"$work/one-round.bas")" -lt 10000 ]; do
    cat "$work/one-round.bas" "$work/one-round.bas" >"$work/two-rounds.bas"
    mv "$work/two-rounds.bas" "$work/one-round.bas"
  done
  : >"$path"
  while [ "$(wc -l <"$path")" -lt "$lines" ]; do
    cat "$work/one-round.bas" >>"$path"
  done
}

ends_with_crlf() { [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = "0d0a" ]; }

# The keys of a run over NAME into OUT with every option left alone.
default_answers() { printf '%s\r%s\r\r\r\r\r\r\r\r' "$1" "$2"; }

type_default_answers() {
  local name=$1 out=$2 _
  type_text "$name"
  send Enter
  wait_for_text "$session: output name asked" "$output_prompt"
  type_text "$out"
  send Enter
  wait_for_text "$session: first option asked" "$q1"
  for _ in 1 2 3 4 5 6; do send Enter; done
  wait_for_text "$session: ready question asked" "$ready"
}

# --- the scenario groups ----------------------------------------------------

# The dialogue screens, row by row, after each answer; an answer that wraps
# past column 80, editing across the row, a restart and a whole run. The end
# must match the headless front end given the same keys.
group_dialogue() {
  local headless_keys lines
  start_scenario dialogue 80 25
  cp "$(small_program)" "$folder/prog.bas"

  wait_for_screen "dialogue: banner and input prompt" "$(screen_of 25 <<EOF
$head_rows
4|$input_prompt
EOF
)" "4,35"

  type_text "prog.bas"
  send Enter
  wait_for_screen "dialogue: output prompt after the input name" "$(screen_of 25 <<EOF
$head_rows
4|${input_prompt}prog.bas
5|$output_prompt
EOF
)" "5,36"

  send Enter
  wait_for_screen "dialogue: derived name, notes and first question" "$(screen_of 25 <<EOF
$head_rows
4|${input_prompt}prog.bas
5|${output_prompt}PROG.STR
$notes
11|$q1
EOF
)" "11,28"

  # 55 characters from column 28: 53 fill row 11, 2 go on to row 12.
  local answer="abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ012"
  type_text "$answer"
  local top="${head_rows}
4|${input_prompt}prog.bas
5|${output_prompt}PROG.STR
$notes"
  wait_for_screen "dialogue: an answer wraps past column 80" "$(screen_of 25 <<EOF
$top
11|${q1}abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0
12|12
EOF
)" "12,3"

  # Backspace three times: the third goes from column 1 back to column 80 of the row above.
  send BSpace BSpace BSpace
  wait_for_screen "dialogue: Backspace goes back across the row" "$(screen_of 25 <<EOF
$top
11|${q1}abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ
EOF
)" "11,80"

  type_text "yz"
  wait_for_screen "dialogue: typing on in column 80 wraps again" "$(screen_of 25 <<EOF
$top
11|${q1}abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZy
12|z
EOF
)" "12,2"

  send Enter
  wait_for_screen "dialogue: the echo of a wrapped answer goes to the next row" "$(screen_of 25 <<EOF
$top
11|${q1}abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZy
12|$(printf 'z%26sNo' '')
13|$q2
EOF
)" "13,50"

  local wrapped
  wrapped="$top
11|${q1}abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZy
12|$(printf 'z%26sNo' '')"
  type_text "u"
  send Enter
  wait_for_screen "dialogue: upper case skips question 3" "$(screen_of 25 <<EOF
$wrapped
13|${q2}Upper
14|$q4
EOF
)" "14,45"

  type_text "Y"
  send Enter
  wait_for_screen "dialogue: numbering yes" "$(screen_of 25 <<EOF
$wrapped
13|${q2}Upper
14|${q4}Yes
15|$q5
EOF
)" "15,28"

  # The word yes is no Y: the echo "No" covers two of its three letters.
  type_text "yes"
  send Enter
  wait_for_screen "dialogue: a word is no answer, question 6 skipped" "$(screen_of 25 <<EOF
$wrapped
13|${q2}Upper
14|${q4}Yes
15|${q5}Nos
17|$ready
EOF
)" "17,29"

  type_text "n"
  send Enter
  wait_for_screen "dialogue: N at the ready question starts again on a cleared screen" "$(screen_of 25 <<EOF
$head_rows
4|$input_prompt
EOF
)" "4,35"

  type_text "prog.bas"
  send Enter
  wait_for_text "dialogue: output asked again" "$output_prompt"
  type_text "out.txt"
  send Enter
  local second="$head_rows
4|${input_prompt}prog.bas
5|${output_prompt}out.txt
$notes"
  wait_for_screen "dialogue: a typed output name is not shown again" "$(screen_of 25 <<EOF
$second
11|$q1
EOF
)" "11,28"

  send Enter
  wait_for_screen "dialogue: Enter alone is No" "$(screen_of 25 <<EOF
$second
11|${q1}No
12|$q2
EOF
)" "12,50"

  type_text "N"
  send Enter
  wait_for_screen "dialogue: code case left alone asks question 3" "$(screen_of 25 <<EOF
$second
11|${q1}No
12|${q2}No
13|$q3
EOF
)" "13,43"

  type_text "y"
  send Enter
  wait_for_screen "dialogue: capitals yes" "$(screen_of 25 <<EOF
$second
11|${q1}No
12|${q2}No
13|${q3}Yes
14|$q4
EOF
)" "14,45"

  send Enter
  wait_for_screen "dialogue: numbering no" "$(screen_of 25 <<EOF
$second
11|${q1}No
12|${q2}No
13|${q3}Yes
14|${q4}No
15|$q5
EOF
)" "15,28"

  send Enter
  local asked="$second
11|${q1}No
12|${q2}No
13|${q3}Yes
14|${q4}No
15|${q5}No"
  wait_for_screen "dialogue: capitals on skip question 6" "$(screen_of 25 <<EOF
$asked
17|$ready
EOF
)" "17,29"

  # The same keys in the headless front end: the screens must agree.
  headless_keys=$(printf 'prog.bas\r\r%s\x7f\x7f\x7fyz\ru\rY\ryes\rn\rprog.bas\rout.txt\r\rN\ry\r\r\ry\r' "$answer")
  mkdir "$work/headless"
  cp "$folder/prog.bas" "$work/headless/prog.bas"
  (cd "$work/headless" && printf '%s' "$headless_keys" | "$binary" >screen.txt) || fail "dialogue: the headless run failed"
  lines=$(sed -n 's/^Lines Processed :  \([0-9]*\)$/\1/p' "$work/headless/screen.txt")
  [ -n "$lines" ] || fail "dialogue: the headless run shows no summary"

  type_text "y"
  send Enter
  check_exit 0
  wait_for_screen "dialogue: the final screen stays in the pane" "$(screen_of 25 <<EOF
$asked
17|${ready}Yes
19|Lines Processed :  $lines
20|Program Complete.
EOF
)"
  [ "$(pane_text)" = "$(cat "$work/headless/screen.txt")" ] ||
    fail "dialogue: the pane's final screen differs from the headless one"
  pass "dialogue: the final screen is the headless front end's"
  cmp -s "$folder/out.txt" "$work/headless/out.txt" || fail "dialogue: the output differs from the headless run's"
  pass "dialogue: the output file is the headless run's"
  end_scenario
}

# Every form of every key: Backspace as 127, 8 and the Left arrow (in both
# of its forms), Esc, Enter as 13, 10 and the keypad's Enter, the keypad's
# digits; function keys, the other arrows, editing keys, control keys
# (Ctrl-S included) and sequences that the terminal description does not
# name (Ctrl or Alt with an arrow) change nothing.
group_keys() {
  keys_scenario keys_screen ":"  # the pane's TERM, screen, from the tmux configuration
  # Another description: it names the keypad's Enter (kent) and Ctrl with
  # an arrow, where screen names neither.
  keys_scenario keys_xterm "export TERM=xterm-256color"
}

# keys_scenario NAME PRELUDE
keys_scenario() {
  start_scenario "$1" 80 25 "$2"
  cp "$(small_program)" "$folder/prog.bas"
  shown() { screen_of 25 <<EOF
$head_rows
4|${input_prompt}$1
EOF
  }
  wait_for_screen "$session: input prompt" "$(shown "")" "4,35"

  type_text "xyz"
  wait_for_screen "$session: typed name" "$(shown xyz)" "4,38"
  send Escape
  wait_for_screen "$session: Esc removes the whole name" "$(shown "")" "4,35"

  type_text "progx"
  wait_for_screen "$session: typed again after Esc" "$(shown progx)" "4,40"
  send BSpace
  wait_for_screen "$session: Backspace (127)" "$(shown prog)" "4,39"
  type_text "X"
  wait_for_screen "$session: typed X" "$(shown progX)" "4,40"
  send C-h
  wait_for_screen "$session: Backspace (8)" "$(shown prog)" "4,39"
  type_text "s"
  wait_for_screen "$session: typed s" "$(shown progs)" "4,40"
  send Left
  wait_for_screen "$session: Left arrow" "$(shown prog)" "4,39"
  type_text "s"
  wait_for_screen "$session: typed s" "$(shown progs)" "4,40"
  send -H 1b 5b 44  # the Left arrow as a terminal sends it outside keypad mode
  wait_for_screen "$session: Left arrow as Esc [ D" "$(shown prog)" "4,39"
  type_text ".bas"
  wait_for_screen "$session: whole name" "$(shown prog.bas)" "4,43"

  # In keypad mode the keypad's keys come as Esc O sequences. Where the
  # description does not name them (screen), they are their characters;
  # where it names them as keys of their own (xterm: ka1, kpADD, ...), they
  # are keys like Home and are ignored with the others below.
  if [ "$session" = keys_screen ]; then
    send KP1 KP2 KP. KP+ KP- KP* KP/
    wait_for_screen "$session: the keypad's digits and signs" "$(shown "prog.bas12.+-*/")" "4,50"
    send BSpace BSpace BSpace BSpace BSpace BSpace BSpace
    wait_for_screen "$session: back to the name" "$(shown prog.bas)" "4,43"
  fi

  # Each of these must be ignored; the marker typed after them shows that
  # they have been read.
  local key
  local ignored="F1 F5 F12 Up Down Right Home End IC DC PPage NPage Tab BTab C-a C-Left C-Right S-Up M-Left C-Home"
  [ "$session" = keys_screen ] || ignored="$ignored KP1 KP7 KP+"
  for key in $ignored; do
    send "$key"
    type_text "#"
    wait_for_screen "$session: $key is ignored" "$(shown "prog.bas#")" "4,44"
    send BSpace
    wait_for_screen "$session: and the marker is gone" "$(shown prog.bas)" "4,43"
  done

  # Ctrl-S is a key like the others: it must not stop the terminal's output.
  send C-s
  type_text "#"
  wait_for_screen "$session: Ctrl-S does not freeze the screen" "$(shown "prog.bas#")" "4,44"
  send C-q BSpace
  wait_for_screen "$session: Ctrl-Q is ignored too" "$(shown prog.bas)" "4,43"

  send C-m  # Enter as 13
  wait_for_text "$session: Enter as 13" "$output_prompt"
  type_text "out.txt"
  send C-j  # Enter as 10
  wait_for_text "$session: Enter as 10" "$q1"
  send KPEnter  # the keypad's Enter
  wait_for_text "$session: keypad Enter" "${q1}No"
  local _
  for _ in 1 2 3 4 5; do send Enter; done
  wait_for_text "$session: question 6 with the defaults" "${q6}No"
  wait_for_text "$session: ready question" "$ready"
  send Enter
  check_exit 0
  wait_for_text "$session: the run completes" "Program Complete."
  ends_with_crlf "$folder/out.txt" || fail "$session: the output does not end with CR LF"
  pass "$session: output written"
  end_scenario
}

# headless_big_run FOLDER: the run over big.bas without a terminal, into
# FOLDER; sets headless_ms.
headless_big_run() {
  local dir=$1 t0
  mkdir -p "$dir"
  ln -sf "$work/big.bas" "$dir/big.bas"
  t0=$(now_ms)
  (cd "$dir" && default_answers big.bas out.str | "$binary" >screen.txt) || fail "big_run: the headless run failed"
  headless_ms=$(($(now_ms) - t0))
}

# terminal_big_run NAME: the same run in a pane, from the ready answer to
# the exit; sets terminal_ms, and first and second to two different counts
# that the progress row showed while it ran (empty when it showed fewer).
terminal_big_run() {
  local t0 deadline seen
  start_scenario "$1" 80 25
  ln -s "$work/big.bas" "$folder/big.bas"
  wait_for_text "$1: input prompt" "$input_prompt"
  type_default_answers big.bas out.str
  first="" second=""
  t0=$(now_ms)
  send Enter
  deadline=$((t0 + wait_limit * 1000))
  while [ ! -f "$folder/status" ]; do
    seen=$(tm capture-pane -p -t "$session" 2>/dev/null | sed -n 's/^Line :  \([0-9]*\) *$/\1/p' | head -n 1)
    if [ -n "$seen" ]; then
      if [ -z "$first" ]; then
        first=$seen
      elif [ "$seen" != "$first" ] && [ -z "$second" ]; then
        second=$seen
      fi
    fi
    [ "$(now_ms)" -le "$deadline" ] || fail "$1: the run did not end"
    sleep 0.01
  done
  terminal_ms=$(($(now_ms) - t0))
}

# A run over some 200,000 lines: the progress row moves, the summary stands
# at the end, the output is the headless run's, and the screen costs the
# run no more than a small multiple of the headless run's time.
group_big_run() {
  local headless_ms terminal_ms first second lines
  make_big_file "$work/big.bas" 200000
  pass "big_run: $(wc -l <"$work/big.bas") lines in the input"

  headless_big_run "$work/headless"
  lines=$(sed -n 's/^Lines Processed :  \([0-9]*\)$/\1/p' "$work/headless/screen.txt")
  [ -n "$lines" ] || fail "big_run: the headless run shows no summary"
  pass "big_run: headless run of $lines lines in $headless_ms ms"

  terminal_big_run big_run
  [ -n "$first" ] || fail "big_run: no progress row was seen during the run"
  [ -n "$second" ] || fail "big_run: the progress row stood still at $first"
  [ "$second" -gt "$first" ] || fail "big_run: the progress count went back from $first to $second"
  pass "big_run: the progress row moved from $first to $second during the run"

  check_exit 0
  wait_for_text "big_run: the summary stays in the pane" "Lines Processed :  $lines"
  wait_for_text "big_run: Program Complete. stays in the pane" "Program Complete."
  if pane_text | grep -q '^Line : '; then fail "big_run: a progress text is left over"; fi
  [ "$(pane_text)" = "$(cat "$work/headless/screen.txt")" ] ||
    fail "big_run: the pane's final screen differs from the headless one"
  pass "big_run: the final screen is the headless front end's"
  cmp -s "$folder/out.str" "$work/headless/out.str" || fail "big_run: the output differs from the headless run's"
  pass "big_run: the output file is the headless run's"
  end_scenario

  # Only the time from the ready answer to the exit is compared; 2 seconds
  # cover tmux and the polling. Other tests share the machine, so a pair
  # over the limit is measured again, twice at most: a screen that slows the
  # run is over it every time.
  if [ "$sanitized" = 1 ]; then
    echo "skip - big_run: timing ratio in a sanitizer build (terminal $terminal_ms ms, headless $headless_ms ms)"
    return 0
  fi
  local attempt limit
  for attempt in 1 2 3; do
    if [ "$attempt" -gt 1 ]; then
      echo "note - big_run: timing pair $((attempt - 1)) over the limit ($terminal_ms ms against headless $headless_ms ms), measuring again"
      headless_big_run "$work/headless-$attempt"
      terminal_big_run "big_run_$attempt"
      wait_for_exit
      end_scenario
    fi
    limit=$((3 * headless_ms + 2000))
    if [ "$terminal_ms" -le "$limit" ]; then
      pass "big_run: the terminal run took $terminal_ms ms (headless $headless_ms ms, limit $limit ms)"
      return 0
    fi
  done
  fail "big_run: the terminal run took $terminal_ms ms, over 3x the headless $headless_ms ms + 2 s, three times"
}

# Ctrl-C while a key is awaited: the terminal comes back, status 130, no file.
group_interrupt_dialogue() {
  start_scenario interrupt_name 80 25
  wait_for_text "interrupt_dialogue: input prompt" "$input_prompt"
  type_text "half"
  wait_for_text "interrupt_dialogue: name typed" "${input_prompt}half"
  send C-c
  check_exit 130
  wait_for_text "interrupt_dialogue: the screen of the interrupted run stays readable" "${input_prompt}half"
  end_scenario

  start_scenario interrupt_ready 80 25
  cp "$(small_program)" "$folder/prog.bas"
  wait_for_text "interrupt_dialogue: input prompt" "$input_prompt"
  type_default_answers prog.bas out.str
  type_text "y"
  send C-c
  check_exit 130
  if [ -e "$folder/out.str" ] || [ -e "$folder/OUT.STR" ]; then
    fail "interrupt_dialogue: an output file was made before the ready answer"
  fi
  pass "interrupt_dialogue: no output file is made"
  cmp -s "$(small_program)" "$folder/prog.bas" || fail "interrupt_dialogue: the input changed"
  end_scenario
}

# Ctrl-C while lines are processed: the interrupt lands between lines.
group_interrupt_processing() {
  local huge="$work/huge.bas"
  make_big_file "$huge" 800000
  mkdir "$work/headless"
  ln -s "$huge" "$work/headless/huge.bas"
  (cd "$work/headless" && default_answers huge.bas out.str | "$binary" >screen.txt) || fail "interrupt_processing: the headless run failed"

  start_scenario interrupt_processing 80 25
  ln -s "$huge" "$folder/huge.bas"
  wait_for_text "interrupt_processing: input prompt" "$input_prompt"
  type_default_answers huge.bas out.str
  send Enter
  wait_for_progress
  send C-c
  wait_for_exit
  [ "$(cat "$folder/status")" != 0 ] || fail "interrupt_processing: the run was over before Ctrl-C arrived"
  check_exit 130
  pane_text | grep -q '^Line :  [0-9]' || fail "interrupt_processing: the progress row is not in the final screen"
  if pane_text | grep -qF "Program Complete."; then fail "interrupt_processing: the run shows Program Complete."; fi
  pass "interrupt_processing: the final screen shows the progress row"

  local out="$folder/out.str" size full
  [ -s "$out" ] || fail "interrupt_processing: nothing was written"
  size=$(stat -c %s "$out")
  full=$(stat -c %s "$work/headless/out.str")
  [ "$size" -lt "$full" ] || fail "interrupt_processing: the whole output was written"
  ends_with_crlf "$out" || fail "interrupt_processing: the output does not end with CR LF"
  pass "interrupt_processing: the output ends with a whole line"
  cmp -s -n "$size" "$out" "$work/headless/out.str" || fail "interrupt_processing: the output is not the start of the full output"
  pass "interrupt_processing: the output is the first $size bytes of the full output"
  end_scenario
}

# quillmar_pid: the program's process, a child of the pane's shell.
quillmar_pid() {
  local pid
  pid=$(ps -o pid= --ppid "$(cat "$folder/shell.pid")" | tr -d ' ' | head -n 1)
  [ -n "$pid" ] || fail "$session: no quillmar process under the pane's shell"
  echo "$pid"
}

# Fatal signals while a key is awaited: the terminal is put back and the
# signal takes the course it had before (the default; a sanitizer's report).
# A signal ignored by whoever started the program (nohup) stays ignored.
group_fatal_signal() {
  local files before
  start_scenario fatal_term 80 25
  wait_for_text "fatal_signal: input prompt" "$input_prompt"
  type_text "half"
  wait_for_text "fatal_signal: name typed" "${input_prompt}half"
  kill -TERM "$(quillmar_pid)"
  check_exit 143
  end_scenario

  start_scenario fatal_segv 80 25
  wait_for_text "fatal_signal: input prompt" "$input_prompt"
  kill -SEGV "$(quillmar_pid)"
  if [ "$sanitized" = 1 ]; then
    check_exit 1 "AddressSanitizer: SEGV"  # the sanitizer's own report still comes
  else
    check_exit 139
  fi
  end_scenario

  start_scenario fatal_nohup 80 25 "trap '' HUP"
  cp "$(small_program)" "$folder/prog.bas"
  wait_for_text "fatal_signal: input prompt" "$input_prompt"
  kill -HUP "$(quillmar_pid)"
  type_default_answers prog.bas out.str
  send Enter
  check_exit 0
  wait_for_text "fatal_signal: a hang-up that was ignored changes nothing" "Program Complete."
  end_scenario

  # The terminal goes away for good while SIGHUP is ignored: a dead terminal
  # gives no answers, so the run ends at once, as a hang-up does (129),
  # instead of taking the end for Enter and going on to the output.
  start_scenario fatal_gone 80 25 "trap '' HUP"
  with_precious_output
  answer_names prog.bas out.str
  local pid
  pid=$(quillmar_pid)
  # The terminal goes away with its session.
  tm kill-session -t "$session"
  check_exit_without_terminal 129 "$pid"
  check_unchanged "$before" "${files[@]}"
  end_scenario
}

# start_hang_up_scenario NAME: a pane whose shell, the session's leader,
# dies of the hang-up when the pane goes, so that the kernel sends SIGHUP to
# quillmar; a subshell that survives it records the exit status. The shell
# may die only after quillmar has seen the hang-up itself and ended: the
# SIGHUP then sent to the whole group must not kill the mv that records the
# status, so mv starts with SIGHUP ignored.
start_hang_up_scenario() {
  local name=$1
  session=$name
  folder="$work/$name"
  mkdir -p "$folder"
  cat >"$folder/pane.sh" <<EOF
cd '$folder'
( trap : HUP
  echo \$BASHPID >shell.pid
  '$binary' 2>stderr
  echo \$? >status.part
  trap '' HUP
  mv status.part status )
read -r _
EOF
  tm new-session -d -s "$name" -x 80 -y 25 "bash --norc --noprofile '$folder/pane.sh'" </dev/null
}

# answer_names NAME OUT: types both names and waits for the first option question.
answer_names() {
  wait_for_text "$session: input prompt" "$input_prompt"
  type_text "$1"
  send Enter
  wait_for_text "$session: output name asked" "$output_prompt"
  type_text "$2"
  send Enter
  wait_for_text "$session: first option asked" "$q1"
}

# with_precious_output: the scenario's folder gets a program and an output
# file that is there already; sets files and before to them and their hashes.
with_precious_output() {
  cp "$(small_program)" "$folder/prog.bas"
  printf 'precious\r\n' >"$folder/out.str"
  files=("$folder/prog.bas" "$folder/out.str")
  before=$(file_hashes "${files[@]}")
}

# A hang-up at a question ends the run at once with 129: no question is
# taken as answered, and the output that is there already stays as it is.
group_hang_up() {
  local files before

  # SIGHUP sent to the program alone: the terminal is still there, and back as it was.
  start_scenario hang_up_sent 80 25
  with_precious_output
  answer_names prog.bas out.str
  type_text "y"
  kill -HUP "$(quillmar_pid)"
  check_exit 129
  check_unchanged "$before" "${files[@]}"
  end_scenario

  # The pane is closed at the ready question: the kernel hangs up the terminal.
  start_hang_up_scenario hang_up_pane
  with_precious_output
  wait_for_text "hang_up: input prompt" "$input_prompt"
  type_default_answers prog.bas out.str
  tm kill-pane -t "$session"
  check_exit_without_terminal 129
  check_unchanged "$before" "${files[@]}"
}

# Every signal whose default ends a process puts the terminal back first and
# then ends the program by that signal: from the keyboard (Ctrl-\, which the
# kernel sends), and sent by another process.
group_ending_signals() {
  local files before name
  start_scenario ending_quit_key 80 25 "ulimit -c 0"
  with_precious_output
  answer_names prog.bas out.str
  send 'C-\'
  check_exit $((128 + $(kill -l QUIT)))
  check_unchanged "$before" "${files[@]}"
  end_scenario

  for name in USR1 USR2 PIPE ALRM TERM XCPU VTALRM PROF; do
    start_scenario "ending_$name" 80 25 "ulimit -c 0"
    with_precious_output
    answer_names prog.bas out.str
    kill -"$name" "$(quillmar_pid)"
    check_exit $((128 + $(kill -l "$name")))
    check_unchanged "$before" "${files[@]}"
    end_scenario
  done
}

# Ctrl-C while quillmar waits in a call that blocks: opening a FIFO that no
# one writes, reading one whose writer stalls, writing one whose reader
# does not read. Each ends the run with 130, as Ctrl-C between lines does.
group_interrupt_blocked() {
  local files before writer reader size
  mkdir "$work/headless"
  cp "$(small_program)" "$work/headless/prog.bas"
  (cd "$work/headless" && default_answers prog.bas out.str | "$binary" >screen.txt) ||
    fail "interrupt_blocked: the headless run failed"

  # Opening the input, a FIFO with no writer: the output there already stays.
  start_scenario blocked_open 80 25
  mkfifo "$folder/in.bas"
  printf 'precious\r\n' >"$folder/out.str"
  files=("$folder/in.bas" "$folder/out.str")
  before=$(file_hashes "${files[@]}")
  wait_for_text "interrupt_blocked: input prompt" "$input_prompt"
  type_default_answers in.bas out.str
  send Enter
  wait_blocked_in "$(quillmar_pid)" "to open the FIFO" "wait_for_partner|fifo_open"
  send C-c
  check_exit 130
  check_unchanged "$before" "${files[@]}"
  end_scenario

  # Reading the input, a FIFO whose writer stops after some lines and holds
  # it open: the output has the lines read before, whole.
  start_scenario blocked_read 80 25
  mkfifo "$folder/in.bas"
  cp "$(small_program)" "$folder/prog.bas"
  files=("$folder/prog.bas")
  before=$(file_hashes "${files[@]}")
  (head -c 1000 "$folder/prog.bas" && exec sleep 600) >"$folder/in.bas" &
  writer=$!
  wait_for_text "interrupt_blocked: input prompt" "$input_prompt"
  type_default_answers in.bas out.str
  send Enter
  wait_blocked_in "$(quillmar_pid)" "to read the FIFO" "pipe_read"
  send C-c
  check_exit 130
  kill "$writer" 2>/dev/null || true
  wait "$writer" 2>/dev/null || true
  check_unchanged "$before" "${files[@]}"
  size=$(stat -c %s "$folder/out.str")
  [ "$size" -gt 0 ] || fail "blocked_read: no line was written"
  ends_with_crlf "$folder/out.str" || fail "blocked_read: the output does not end with a whole line"
  cmp -s -n "$size" "$folder/out.str" "$work/headless/out.str" ||
    fail "blocked_read: the output is not the start of the full output"
  pass "blocked_read: the output is the first $size bytes of the full output, in whole lines"
  end_scenario

  # Writing the output, a FIFO whose reader reads nothing until quillmar has
  # ended: what it gets then is the start of the full output.
  start_scenario blocked_write 80 25
  make_big_file "$folder/big.bas" 20000
  mkfifo "$folder/out.str"
  files=("$folder/big.bas" "$folder/out.str")
  before=$(file_hashes "${files[@]}")
  ln -s "$folder/big.bas" "$work/headless/big.bas"
  (cd "$work/headless" && default_answers big.bas big.str | "$binary" >big-screen.txt) ||
    fail "blocked_write: the headless run failed"
  (
    exec 3<"$folder/out.str"
    deadline=$(($(now_ms) + wait_limit * 1000))
    until [ -f "$folder/status" ] || [ "$(now_ms)" -gt "$deadline" ]; do sleep 0.02; done
    cat <&3 >"$folder/received"
  ) &
  reader=$!
  wait_for_text "interrupt_blocked: input prompt" "$input_prompt"
  type_default_answers big.bas out.str
  send Enter
  wait_blocked_in "$(quillmar_pid)" "to write the FIFO" "pipe_write"
  send C-c
  check_exit 130
  wait "$reader" || fail "blocked_write: the reader failed"
  check_unchanged "$before" "${files[@]}"
  size=$(stat -c %s "$folder/received")
  [ "$size" -gt 0 ] || fail "blocked_write: nothing was written"
  [ "$size" -lt "$(stat -c %s "$work/headless/big.str")" ] || fail "blocked_write: the whole output was written"
  cmp -s -n "$size" "$folder/received" "$work/headless/big.str" ||
    fail "blocked_write: what the reader got is not the start of the full output"
  pass "blocked_write: the reader got the first $size bytes of the full output"
  end_scenario
}

# A terminal smaller than 80x25 shows a notice, also when the program starts
# in one, and the screen comes back when it is enlarged; a larger one shows
# the screen at the top left.
group_small_terminal() {
  start_scenario small_terminal 60 20
  cp "$(small_program)" "$folder/prog.bas"
  wait_for_text "small_terminal: notice when started at 60x20" "80 columns and 25 rows"
  check_notice 60 20

  tm resize-window -t "$session" -x 80 -y 25
  wait_for_screen "small_terminal: the screen comes at 80x25" "$(screen_of 25 <<EOF
$head_rows
4|$input_prompt
EOF
)" "4,35"
  [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "small_terminal: the cursor stays hidden"
  pass "small_terminal: the cursor is visible again"

  type_text "prog"
  wait_for_text "small_terminal: typed" "${input_prompt}prog"
  tm resize-window -t "$session" -x 40 -y 10
  wait_for_text "small_terminal: notice at 40x10" "25 rows"
  check_notice 40 10

  tm resize-window -t "$session" -x 100 -y 30
  wait_for_screen "small_terminal: the screen comes back at 100x30, at the top left" "$(screen_of 30 <<EOF
$head_rows
4|${input_prompt}prog
EOF
)" "4,39"

  tm resize-window -t "$session" -x 79 -y 25
  wait_for_text "small_terminal: notice at 79x25" "80 columns"
  check_notice 79 25
  tm resize-window -t "$session" -x 80 -y 24
  wait_for_text "small_terminal: notice at 80x24" "80 columns"
  check_notice 80 24
  tm resize-window -t "$session" -x 80 -y 25
  wait_for_screen "small_terminal: the screen comes back at 80x25" "$(screen_of 25 <<EOF
$head_rows
4|${input_prompt}prog
EOF
)" "4,39"

  type_text ".bas"
  send Enter
  wait_for_text "small_terminal: output prompt" "$output_prompt"
  local _
  for _ in 1 2 3 4 5 6 7 8; do send Enter; done
  check_exit 0
  wait_for_text "small_terminal: the run completes" "Program Complete."
  end_scenario

  # While lines are processed. The program is held (SIGSTOP) while the pane
  # changes size, so that even a fast run is still going when it goes on.
  local huge="$work/huge.bas" pid
  make_big_file "$huge" 800000
  start_scenario small_processing 80 25
  ln -s "$huge" "$folder/huge.bas"
  wait_for_text "small_terminal: input prompt" "$input_prompt"
  type_default_answers huge.bas out.str
  send Enter
  wait_for_progress
  pid=$(quillmar_pid)
  kill -STOP "$pid"
  tm resize-window -t "$session" -x 60 -y 20
  kill -CONT "$pid"
  wait_for_text "small_terminal: notice while lines are processed" "80 columns"
  kill -STOP "$pid"
  [ ! -f "$folder/status" ] || fail "small_terminal: the run ended while the pane was small"
  check_notice 60 20
  tm resize-window -t "$session" -x 80 -y 25
  kill -CONT "$pid"
  wait_for_progress
  pane_text | grep -qF "${ready}Yes" || fail "small_terminal: the dialogue rows are not back above the progress row"
  pass "small_terminal: the screen comes back while lines are processed"
  check_exit 0
  wait_for_text "small_terminal: the summary after the resizes" "Program Complete."
  end_scenario
}

# wait_for_progress: polls until the progress row shows while the run goes on.
wait_for_progress() {
  local deadline
  deadline=$(($(now_ms) + wait_limit * 1000))
  until tm capture-pane -p -t "$session" | grep -q '^Line :  [0-9]'; do
    [ ! -f "$folder/status" ] || fail "$session: the run ended before the progress row was seen"
    [ "$(now_ms)" -le "$deadline" ] || fail "$session: no progress row"
    sleep 0.01
  done
  pass "$session: the progress row shows"
}

# check_notice WIDTH HEIGHT: the notice fits the small pane: it names the
# size needed, no word is cut at the pane's edge, and nothing of the
# dialogue shows through.
check_notice() {
  local width=$1 height=$2 text
  text=$(pane_text)
  [ "$(printf '%s\n' "$text" | wc -l)" -le "$height" ] || fail "small_terminal: the notice is taller than the pane"
  printf '%s\n' "$text" | grep -q '80' || fail "small_terminal: the notice does not name 80 columns"
  printf '%s\n' "$text" | grep -q '25' || fail "small_terminal: the notice does not name 25 rows"
  if printf '%s\n' "$text" | grep -qF "Input Filename"; then fail "small_terminal: the dialogue shows through the notice"; fi
  # No word is cut at the pane's edge: read as one text, the notice names the size whole.
  printf '%s\n' "$text" | tr '\n' ' ' | tr -s ' ' | grep -qF "80 columns and 25 rows" ||
    fail "small_terminal: the notice at ${width}x${height} does not read \"80 columns and 25 rows\""
  pass "small_terminal: the notice fits ${width}x${height}"
}

case "$group" in
  dialogue | keys | big_run | interrupt_dialogue | interrupt_processing | fatal_signal | small_terminal | \
    hang_up | ending_signals | interrupt_blocked)
    "group_$group"
    ;;
  *)
    echo "unknown group: $group" >&2
    exit 2
    ;;
esac

echo "$group: $checks passed, 0 failed"
