#!/usr/bin/env bash
# Measures quillmar against the floor that its file contract sets (a read per
# 128 bytes of input, a write per text and per line end), on inputs made from
# the real programs of the corpus, and prints the table of docs/performance.md
# followed by the micro-benchmarks of the line steps.
#
# Run by hand from anywhere:  bench/run.sh
# Settings (environment): ROUNDS (9), SIZE_MB (50), SMALL_MB (1), BIG_MB (1024,
# 0 skips the 1 GB runs), STREAM_MB (128: the one large file of the formatter's
# single-file runs, 0 skips them), BUILD (build-bench in the repository), QUILLMAR_CORPUS
# (../shared/corpus beside the repository), BUILD_JOBS (4), BASELINE (another quillmar binary,
# whose -w over the tree is timed in the same rounds), PARTS (all; "formatter" runs only
# one large file in either style against cat, the modern style against cat,
# --check over a tree against find and cat, --spacing normal against --spacing
# keep and --diff against --check; "stream" only the first, "diff" only the
# last; "lsp" only the language server against the command line), DIFF_MB
# (200), LSP_LINES (100000).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$repo/build-bench}
corpus=${QUILLMAR_CORPUS:-$repo/../shared/corpus}
rounds=${ROUNDS:-9}
size_mb=${SIZE_MB:-50}
small_mb=${SMALL_MB:-1}
big_mb=${BIG_MB:-1024}
parts=${PARTS:-all}
diff_mb=${DIFF_MB:-200}
stream_mb=${STREAM_MB:-128}
lsp_lines=${LSP_LINES:-100000}

say() { printf '%s\n' "$*" >&2; }

# --- tools -------------------------------------------------------------------
need_package() {  # command, Debian package
  command -v "$1" >/dev/null 2>&1 && return
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    say "installing $2"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null
  else
    say "bench needs $1 (Debian package $2)"
    exit 1
  fi
}
[[ -x /usr/bin/time ]] || need_package /usr/bin/time time
need_package tmux tmux
need_package strace strace
need_package cmake cmake

# --- build -------------------------------------------------------------------
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
say "building release binaries in $build"
# No sanitizer, whatever the folder's cache says from an earlier use.
cmake -S "$repo" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DQUILLMAR_SANITIZE= \
  -DQUILLMAR_BENCH=ON -DQUILLMAR_TESTS=OFF -DQUILLMAR_CORPUS="$corpus" >/dev/null
# At most BUILD_JOBS (4) compilers at once, as the machine may be shared.
cmake --build "$build" -j "${BUILD_JOBS:-4}" >/dev/null
quillmar=$build/quillmar
floor=$build/bench/quillmar_floor
steps_bench=$build/bench/quillmar_steps_bench

work=$(mktemp -d)
tmux_socket=quillmar-bench-$$
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- inputs ------------------------------------------------------------------
# One unit: every corpus program in name order, each cut at its end-of-text
# byte (the reader stops there, so what follows it would never be read) and
# given a line end if it lacks one, so that programs do not run together.
for program in "$corpus"/*.[bB][aA][sS]; do
  perl -0777 -pe 's/\x1a.*//s; $_ .= "\r\n" if length && !/[\r\n]\z/' "$program"
done >"$work/unit.bas"
[[ -s $work/unit.bas ]] || { say "no programs in $corpus"; exit 1; }

# Repeats the unit up to about `megabytes` MB, the last copy cut after a line end.
make_input() {  # megabytes, file
  perl -e '
    my ($unit_path, $target, $out_path) = @ARGV;
    open my $in, "<:raw", $unit_path or die; local $/; my $unit = <$in>;
    open my $out, ">:raw", $out_path or die;
    my $left = $target;
    while ($left >= length $unit) { print $out $unit; $left -= length $unit; }
    if ($left > 0) {
      my $end = index($unit, "\n", $left);
      print $out substr($unit, 0, $end < 0 ? length $unit : $end + 1);
    }
    close $out or die;' "$work/unit.bas" $(($1 * 1024 * 1024)) "$2"
}

# --- the runs ----------------------------------------------------------------
# Dialogue answers: input name, output name, then the six options (Enter is
# No) or upper case, numbering and comment removal, then Enter to go.
keys_off=$'\r\r\r\r\r\r\r'
keys_on=$'\ru\ry\ry\r\r'

last_seconds=0
last_cpu_seconds=0
last_rss_kb=0
# Peak RSS and user + system seconds from GNU time's record.
read_time_record() {  # file
  read -r last_rss_kb user system <"$1"
  last_cpu_seconds=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}
# Runs a command with its output file removed first, so that no run pays for
# emptying the one before; records wall seconds and the peak RSS.
timed() {  # output file, command...
  local output=$1
  shift
  rm -f "$output"
  sync -f "$work" 2>/dev/null || true
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M %U %S' -o "$work/rss" "$@"
  local end=$EPOCHREALTIME
  last_seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
  read_time_record "$work/rss"
}

headless() {  # input, output, option keys
  timed "$2" "$quillmar" < <(printf '%s\r%s\r%s' "$1" "$2" "$3") >"$work/screen"
  grep -q 'Program Complete\.' "$work/screen" || { say "headless run failed:"; cat "$work/screen" >&2; exit 1; }
}

floor_run() {  # input, reference output, output
  timed "$3" "$floor" "$1" "$2" "$3"
}

cat_run() {  # input, output
  timed "$2" cat "$1" >"$2"
}

# quillmar in an 80x25 tmux pane, timed from inside the pane. The keys are
# typed ahead while the pane waits, so the time is that of the run alone; the
# pane turns off echo and line editing first, so that they wait as typed and
# leave nothing on the screen.
terminal_run() {  # input, output, option keys
  local input=$1 output=$2 keys=$3
  rm -f "$output" "$work/listening" "$work/go" "$work/times" "$work/rss"
  cat >"$work/pane.sh" <<EOF
cd "$work"
stty -icanon -echo
touch listening
while [ ! -e go ]; do sleep 0.01; done
start=\$EPOCHREALTIME
/usr/bin/time -f '%M %U %S' -o rss "$quillmar"
end=\$EPOCHREALTIME
echo "\$start \$end" > times.part && mv times.part times
sleep 600
EOF
  tmux -L "$tmux_socket" -f /dev/null new-session -d -s bench -x 80 -y 25 "bash $work/pane.sh"
  local waited=0
  until [[ -e $work/listening ]]; do
    sleep 0.01
    if ((++waited > 1000)); then say "terminal pane did not start"; exit 1; fi
  done
  tmux -L "$tmux_socket" send-keys -t bench -l "$input"
  tmux -L "$tmux_socket" send-keys -t bench C-m
  tmux -L "$tmux_socket" send-keys -t bench -l "$output"
  tmux -L "$tmux_socket" send-keys -t bench C-m
  local key
  for ((i = 0; i < ${#keys}; i++)); do
    key=${keys:i:1}
    if [[ $key == $'\r' ]]; then
      tmux -L "$tmux_socket" send-keys -t bench C-m
    else
      tmux -L "$tmux_socket" send-keys -t bench -l "$key"
    fi
  done
  sleep 0.2
  touch "$work/go"
  waited=0
  until [[ -e $work/times ]]; do
    sleep 0.05
    if ((++waited > 12000)) || ! tmux -L "$tmux_socket" has-session -t bench 2>/dev/null; then
      say "terminal run did not end:"
      tmux -L "$tmux_socket" capture-pane -p -t bench >&2 || true
      exit 1
    fi
  done
  if ! tmux -L "$tmux_socket" capture-pane -p -t bench | grep -q 'Program Complete\.'; then
    say "terminal run failed:"
    tmux -L "$tmux_socket" capture-pane -p -t bench >&2
    exit 1
  fi
  tmux -L "$tmux_socket" kill-session -t bench
  read -r start end <"$work/times"
  last_seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
  read_time_record "$work/rss"
}

verdict() {  # text, ok
  if (($2)); then printf '  met:    %s\n' "$1"; else printf '  MISSED: %s\n' "$1"; fi
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
least() { tr ' ' '\n' | grep . | sort -g | head -n 1; }

# --- check: the floor makes the program's system calls ------------------------
# Same reads of the input, same sizes of writes to the output, in the same
# order, on the small input under both option sets.
syscall_sizes() {  # strace log, file name, call
  grep -E "^$3\([0-9]+<[^>]*/$2>" "$1" | sed 's/.*= //'
}
check_floor() {  # input, option keys, label
  local input=$1 keys=$2 label=$3
  headless "$input" ref.txt "$keys"
  ( cd "$work" && strace -y -e trace=read,write -o "$work/strace.quillmar" \
      "$quillmar" < <(printf '%s\r%s\r%s' "$input" check.txt "$keys") >/dev/null )
  ( cd "$work" && strace -y -e trace=read,write -o "$work/strace.floor" \
      "$floor" "$input" ref.txt floor.txt )
  local call
  for call in read write; do
    local file=$input
    [[ $call == write ]] && file=check.txt
    local floor_file=$input
    [[ $call == write ]] && floor_file=floor.txt
    if ! cmp -s <(syscall_sizes "$work/strace.quillmar" "$file" $call) \
                <(syscall_sizes "$work/strace.floor" "$floor_file" $call); then
      say "floor check failed ($label): the floor's ${call}s differ from the program's"
      exit 1
    fi
  done
  cmp -s "$work/check.txt" "$work/floor.txt" || { say "floor check failed ($label): output differs"; exit 1; }
  say "floor check ($label): $(syscall_sizes "$work/strace.floor" "$input" read | wc -l) reads and" \
      "$(syscall_sizes "$work/strace.floor" floor.txt write | wc -l) writes, as the program makes"
}

cd "$work"
make_input "$small_mb" small.bas
make_input "$size_mb" main.bas

# --- the formatter: the modern style and --check over a tree -----------------
# The modern style on the main input against cat on it, round by round in
# the same run; then --check over the corpus copied into 107 folders (about
# 10,000 files) against find and cat reading the same files, and -w over a
# copy of that tree, whose indent step goes from 2 to 3 and back each round
# so that every indented file is rewritten every time; and --spacing normal
# against --spacing keep on the main input, with keywords kept and in capitals.
formatter_figures() {
  local tree=$work/tree folder_count=107
  for ((i = 0; i < folder_count; i++)); do
    mkdir -p "$tree/$(printf 'd%03d' "$i")"
    cp "$corpus"/*.[bB][aA][sS] "$tree/$(printf 'd%03d' "$i")/"
  done
  local file_count
  file_count=$(find "$tree" -type f | wc -l)
  local written_tree=$work/written
  cp -R "$tree" "$written_tree"
  # -w leaves a read-only file as it was, and the corpus may be read-only.
  chmod -R u+w "$written_tree"
  local baseline_tree=$work/baseline
  [[ -n ${BASELINE:-} ]] && cp -R "$written_tree" "$baseline_tree"
  local -A times=()
  local modern=(--style modern -q -o out.bas)
  for ((round = 0; round < rounds; round++)); do
    local order=(modern piped cat check find write plain kept spaced kept_upper spaced_upper)
    ((round % 2)) && order=(spaced_upper kept_upper spaced kept plain write cat piped modern find check)
    if [[ -n ${BASELINE:-} ]]; then
      ((round % 2)) && order=(baseline "${order[@]}") || order+=(baseline)
    fi
    for v in "${order[@]}"; do
      case $v in
        modern) timed out.bas "$quillmar" "${modern[@]}" main.bas 2>/dev/null ;;
        # The same layout to standard output: no temporary file, no fsync.
        piped) timed out.bas sh -c '"$1" --style modern -q --stdout main.bas > out.bas 2>/dev/null' sh "$quillmar" ;;
        cat) timed out.bas sh -c 'cat main.bas > out.bas' ;;
        check) timed names.txt sh -c '"$1" --style modern --check "$2" > names.txt 2>/dev/null; [ $? -le 1 ]' \
          sh "$quillmar" "$tree" ;;
        find) timed out.txt sh -c 'find "$1" -type f -exec cat {} + > /dev/null' sh "$tree" ;;
        # Every file of the tree named on the command line, laid out to standard output.
        plain) timed out.txt sh -c 'find "$2" -type f | sort | xargs "$1" --style modern > out.txt 2>/dev/null; [ $? -le 123 ]' \
          sh "$quillmar" "$tree" ;;
        write) timed out.txt sh -c '"$1" --style modern --indent "$3" -w "$2" 2>/dev/null; [ $? -le 1 ]' \
          sh "$quillmar" "$written_tree" $((round % 2 ? 3 : 2)) ;;
        # The spacing inside lines against the same layout without it.
        kept | spaced | kept_upper | spaced_upper)
          local spacing=keep keywords=keep
          [[ $v == spaced* ]] && spacing=normal
          [[ $v == *_upper ]] && keywords=upper
          timed out.bas sh -c '"$1" --style modern --keywords "$2" --spacing "$3" -q --stdout main.bas > out.bas 2>/dev/null' \
            sh "$quillmar" "$keywords" "$spacing" ;;
        baseline) timed out.txt sh -c '"$1" --style modern --indent "$3" -w "$2" 2>/dev/null; [ $? -le 1 ]' \
          sh "$BASELINE" "$baseline_tree" $((round % 2 ? 3 : 2)) ;;
      esac
      times[$v]+="$last_seconds "
    done
  done
  local changed
  changed=$(wc -l <names.txt)
  timed out.bas "$quillmar" "${modern[@]}" small.bas 2>/dev/null
  local rss_small_modern=$last_rss_kb
  timed out.bas "$quillmar" "${modern[@]}" main.bas 2>/dev/null
  local rss_main_modern=$last_rss_kb
  rm -f out.bas names.txt
  local m_modern m_piped m_cat m_check m_find m_write m_plain
  m_modern=$(median <<<"${times[modern]}")
  m_piped=$(median <<<"${times[piped]}")
  m_cat=$(median <<<"${times[cat]}")
  m_check=$(median <<<"${times[check]}")
  m_find=$(median <<<"${times[find]}")
  m_write=$(median <<<"${times[write]}")
  m_plain=$(median <<<"${times[plain]}")
  local m_kept m_spaced m_kept_upper m_spaced_upper r_spaced r_spaced_upper
  m_kept=$(median <<<"${times[kept]}")
  m_spaced=$(median <<<"${times[spaced]}")
  m_kept_upper=$(median <<<"${times[kept_upper]}")
  m_spaced_upper=$(median <<<"${times[spaced_upper]}")
  r_spaced=$(awk -v a="$m_spaced" -v b="$m_kept" 'BEGIN { printf "%.2f", a / b }')
  r_spaced_upper=$(awk -v a="$m_spaced_upper" -v b="$m_kept_upper" 'BEGIN { printf "%.2f", a / b }')
  local r_modern r_piped r_check r_write r_write_check r_plain growth
  r_modern=$(awk -v a="$m_modern" -v b="$m_cat" 'BEGIN { printf "%.2f", a / b }')
  r_piped=$(awk -v a="$m_piped" -v b="$m_cat" 'BEGIN { printf "%.2f", a / b }')
  r_check=$(awk -v a="$m_check" -v b="$m_find" 'BEGIN { printf "%.2f", a / b }')
  r_write=$(awk -v a="$m_write" -v b="$m_find" 'BEGIN { printf "%.2f", a / b }')
  r_write_check=$(awk -v a="$m_write" -v b="$m_check" 'BEGIN { printf "%.2f", a / b }')
  r_plain=$(awk -v a="$m_plain" -v b="$m_find" 'BEGIN { printf "%.2f", a / b }')
  growth=$((rss_main_modern - rss_small_modern))
  printf '\n| formatter run | median s | x its reference |\n|---|---:|---:|\n'
  printf '| cat %s MB > file | %.3f | 1.00 |\n' "$size_mb" "$m_cat"
  printf '| quillmar --style modern -o, %s MB | %.3f | %s |\n' "$size_mb" "$m_modern" "$r_modern"
  printf '| quillmar --style modern --stdout > file, %s MB | %.3f | %s |\n' "$size_mb" "$m_piped" "$r_piped"
  printf '| find TREE -type f -exec cat {} +, %s files | %.3f | 1.00 |\n' "$file_count" "$m_find"
  printf '| quillmar --style modern --check TREE (%s would change) | %.3f | %s |\n' "$changed" "$m_check" "$r_check"
  printf '| quillmar --style modern -w TREE (the indent changed each round) | %.3f | %s (%s x --check) |\n' \
    "$m_write" "$r_write" "$r_write_check"
  printf '| quillmar --style modern FILE... > file, every file of the tree named | %.3f | %s |\n' "$m_plain" "$r_plain"
  printf '| quillmar --style modern --spacing keep --stdout > file, %s MB | %.3f | 1.00 |\n' "$size_mb" "$m_kept"
  printf '| quillmar --style modern --spacing normal --stdout > file, %s MB | %.3f | %s |\n' "$size_mb" "$m_spaced" "$r_spaced"
  printf '| quillmar --style modern --keywords upper --stdout > file, %s MB | %.3f | 1.00 |\n' "$size_mb" "$m_kept_upper"
  printf '| quillmar --style modern --keywords upper --spacing normal --stdout > file, %s MB | %.3f | %s |\n' \
    "$size_mb" "$m_spaced_upper" "$r_spaced_upper"
  if [[ -n ${BASELINE:-} ]]; then
    local m_baseline r_baseline
    m_baseline=$(median <<<"${times[baseline]}")
    r_baseline=$(awk -v a="$m_baseline" -v b="$m_find" 'BEGIN { printf "%.2f", a / b }')
    printf '| the baseline binary, -w TREE (the same) | %.3f | %s |\n' "$m_baseline" "$r_baseline"
    printf 'All times (s) of the baseline: %s\n' "${times[baseline]}"
  fi
  printf 'Peak RSS of the modern style: %s KB on %s MB, %s KB on %s MB (%s KB more)\n' \
    "$rss_small_modern" "$small_mb" "$rss_main_modern" "$size_mb" "$growth"
  printf 'All times (s): modern %s; piped %s; cat %s; check %s; find %s; write %s; plain %s\n' \
    "${times[modern]}" "${times[piped]}" "${times[cat]}" "${times[check]}" "${times[find]}" "${times[write]}" \
    "${times[plain]}"
  verdict "modern style <= 8 x cat ($r_modern; $r_piped to standard output)" "$(awk -v r="$r_modern" 'BEGIN { print (r <= 8) }')"
  verdict "peak RSS on $size_mb MB within 1024 KB of $small_mb MB (${growth} KB)" "$((growth <= 1024))"
  verdict "--check over $file_count files <= 1 x find and cat ($r_check)" "$(awk -v r="$r_check" 'BEGIN { print (r <= 1) }')"
  verdict "-w over $file_count files, every indented one changed, <= 5 x --check ($r_write_check)" \
    "$(awk -v r="$r_write_check" 'BEGIN { print (r <= 5) }')"
  printf 'All times (s): spacing keep %s; normal %s; upper, keep %s; upper, normal %s\n' \
    "${times[kept]}" "${times[spaced]}" "${times[kept_upper]}" "${times[spaced_upper]}"
  verdict "--spacing normal <= 1.5 x --spacing keep ($r_spaced; $r_spaced_upper with --keywords upper)" \
    "$(awk -v r="$r_spaced" -v u="$r_spaced_upper" 'BEGIN { print (r <= 1.5 && u <= 1.5) }')"
  rm -rf "$tree" "$written_tree" "$baseline_tree"
}
# --- the formatter: one large file, against cat ----------------------------
# The modern style from standard input to a file, with keywords kept and in
# capitals, and the classic style on the command line, each against cat of
# the same file in the same rounds; wall and CPU (user + system) time.
stream_figures() {
  make_input "$stream_mb" stream.bas
  local -A times=() cpu=()
  local variants=(cat modern upper classic classic_piped)
  for ((round = 0; round < rounds; round++)); do
    local order=("${variants[@]}")
    ((round % 2)) && order=(classic_piped classic upper modern cat)
    for v in "${order[@]}"; do
      case $v in
        cat) timed out.bas sh -c 'cat stream.bas > out.bas' ;;
        modern) timed out.bas sh -c '"$1" - < stream.bas > out.bas' sh "$quillmar" ;;
        upper) timed out.bas sh -c '"$1" --keywords upper - < stream.bas > out.bas' sh "$quillmar" ;;
        classic) timed out.bas "$quillmar" --style classic stream.bas -o out.bas ;;
        # The same to standard output: no temporary file, no fsync.
        classic_piped) timed out.bas sh -c '"$1" --style classic --stdout stream.bas > out.bas' sh "$quillmar" ;;
      esac
      times[$v]+="$last_seconds "
      cpu[$v]+="$last_cpu_seconds "
    done
  done
  timed out.bas sh -c '"$1" - < small.bas > out.bas' sh "$quillmar"
  local rss_small=$last_rss_kb
  timed out.bas sh -c '"$1" - < stream.bas > out.bas' sh "$quillmar"
  local rss_stream=$last_rss_kb
  rm -f stream.bas out.bas
  local -A m=() c=()
  for v in "${variants[@]}"; do
    m[$v]=$(median <<<"${times[$v]}")
    c[$v]=$(median <<<"${cpu[$v]}")
  done
  ratio2() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
  printf '\n| one file, %s MB | median s | x cat | median CPU s | CPU x cat |\n|---|---:|---:|---:|---:|\n' "$stream_mb"
  local -A what=(
    [cat]="cat FILE > OUT"
    [modern]="quillmar - < FILE > OUT (modern style)"
    [upper]="quillmar --keywords upper - < FILE > OUT"
    [classic]="quillmar --style classic FILE -o OUT"
    [classic_piped]="quillmar --style classic --stdout FILE > OUT"
  )
  for v in "${variants[@]}"; do
    printf '| %s | %.3f | %s | %.2f | %s |\n' "${what[$v]}" "${m[$v]}" "$(ratio2 "${m[$v]}" "${m[cat]}")" \
      "${c[$v]}" "$(ratio2 "${c[$v]}" "${c[cat]}")"
  done
  printf 'Peak RSS of the modern style from standard input: %s KB on %s MB, %s KB on %s MB\n' \
    "$rss_small" "$small_mb" "$rss_stream" "$stream_mb"
  printf 'All times (s): cat %s; modern %s; upper %s; classic %s; classic to standard output %s\n' \
    "${times[cat]}" "${times[modern]}" "${times[upper]}" "${times[classic]}" "${times[classic_piped]}"
  printf 'All CPU times (s): cat %s; modern %s; upper %s; classic %s; classic to standard output %s\n' \
    "${cpu[cat]}" "${cpu[modern]}" "${cpu[upper]}" "${cpu[classic]}" "${cpu[classic_piped]}"
  local r_modern r_upper r_classic
  r_modern=$(ratio2 "${c[modern]}" "${c[cat]}")
  r_upper=$(ratio2 "${c[upper]}" "${c[modern]}")
  r_classic=$(ratio2 "${m[classic]}" "${m[cat]}")
  verdict "modern style <= 4 x cat in CPU ($r_modern; $(ratio2 "${m[modern]}" "${m[cat]}") in wall time)" \
    "$(awk -v r="$r_modern" 'BEGIN { print (r <= 4) }')"
  verdict "--keywords upper <= 1.25 x keywords kept in CPU ($r_upper)" "$(awk -v r="$r_upper" 'BEGIN { print (r <= 1.25) }')"
  local r_classic_piped
  r_classic_piped=$(ratio2 "${m[classic_piped]}" "${m[cat]}")
  verdict "classic style on the command line <= 5 x cat in wall time ($r_classic with -o; $r_classic_piped to standard output)" \
    "$(awk -v r="$r_classic" 'BEGIN { print (r <= 5) }')"
  verdict "peak RSS on $stream_mb MB within 1024 KB of $small_mb MB ($((rss_stream - rss_small)) KB)" \
    "$((rss_stream - rss_small <= 1024))"
}
# --- the formatter: --diff against --check on one large file ---------------
# The corpus repeated to DIFF_MB, so that the modern style changes every
# block; --diff writes its diff to a file, --check only the name. Peak RSS
# of --diff on the small input and on the large one.
diff_figures() {
  make_input "$diff_mb" large.bas
  local -A times=()
  for ((round = 0; round < rounds; round++)); do
    local order=(check diff)
    ((round % 2)) && order=(diff check)
    for v in "${order[@]}"; do
      case $v in
        check) timed names.txt sh -c '"$1" --style modern --check large.bas > names.txt 2>/dev/null; [ $? -le 1 ]' \
          sh "$quillmar" ;;
        diff) timed large.diff sh -c '"$1" --style modern --diff large.bas > large.diff 2>/dev/null; [ $? -le 1 ]' \
          sh "$quillmar" ;;
      esac
      times[$v]+="$last_seconds "
    done
  done
  local diff_size
  diff_size=$(du -m large.diff | cut -f1)
  timed small.diff sh -c '"$1" --style modern --diff small.bas > small.diff 2>/dev/null; [ $? -le 1 ]' sh "$quillmar"
  local rss_small_diff=$last_rss_kb
  timed large.diff sh -c '"$1" --style modern --diff large.bas > large.diff 2>/dev/null; [ $? -le 1 ]' sh "$quillmar"
  local rss_large_diff=$last_rss_kb
  rm -f large.bas large.diff small.diff names.txt
  local m_check m_diff r_diff growth
  m_check=$(median <<<"${times[check]}")
  m_diff=$(median <<<"${times[diff]}")
  r_diff=$(awk -v a="$m_diff" -v b="$m_check" 'BEGIN { printf "%.2f", a / b }')
  growth=$((rss_large_diff - rss_small_diff))
  printf '\n| diff run, %s MB | median s | x --check |\n|---|---:|---:|\n' "$diff_mb"
  printf '| quillmar --style modern --check FILE | %.3f | 1.00 |\n' "$m_check"
  printf '| quillmar --style modern --diff FILE > file (%s MB of diff) | %.3f | %s |\n' "$diff_size" "$m_diff" "$r_diff"
  printf 'Peak RSS of --diff: %s KB on %s MB, %s KB on %s MB (%s KB more)\n' \
    "$rss_small_diff" "$small_mb" "$rss_large_diff" "$diff_mb" "$growth"
  printf 'All times (s): check %s; diff %s\n' "${times[check]}" "${times[diff]}"
  verdict "--diff on $diff_mb MB <= 5 x --check ($r_diff)" "$(awk -v r="$r_diff" 'BEGIN { print (r <= 5) }')"
  verdict "peak RSS of --diff on $diff_mb MB within 1024 KB of $small_mb MB (${growth} KB)" "$((growth <= 1024))"
}
if [[ $parts == stream ]]; then
  say "timing one file of $stream_mb MB against cat, $rounds rounds"
  stream_figures
  exit 0
fi
# --- the language server against the command line ---------------------------
# A document of LSP_LINES lines of the corpus: the CPU time of a formatting
# request, of the diagnostics of one-line edits, and a burst of keystrokes
# followed by a formatting request (bench/lsp_session.py drives the server
# over pipes, as an editor does).
lsp_figures() {
  need_package python3 python3
  say "timing the language server on $lsp_lines lines, $rounds rounds"
  python3 "$repo/bench/lsp_session.py" "$quillmar" "$work/unit.bas" "$lsp_lines" "$rounds" "$work/lsp.bas"
  rm -f "$work/lsp.bas"
}
if [[ $parts == lsp ]]; then
  lsp_figures
  exit 0
fi
if [[ $parts == all ]]; then
  printf '\n'
  lsp_figures
fi
if [[ $parts != diff ]]; then
  if ((stream_mb > 0)); then
    say "timing one file of $stream_mb MB against cat, $rounds rounds"
    stream_figures
  fi
  say "timing the formatter on $(du -h main.bas | cut -f1) of input, $rounds rounds"
  formatter_figures
fi
say "timing --diff against --check on $diff_mb MB, $rounds rounds"
diff_figures
[[ $parts == formatter || $parts == diff ]] && exit 0
check_floor small.bas "$keys_off" "options off"
check_floor small.bas "$keys_on" "upper, numbers, no comments"

# The floors replay the outputs of these two runs.
headless main.bas ref_off.txt "$keys_off"
headless main.bas ref_on.txt "$keys_on"

variants=(floor_off quillmar_off floor_on quillmar_on terminal_on cat)
declare -A label=(
  [floor_off]="floor, options off"
  [quillmar_off]="quillmar headless, options off"
  [floor_on]="floor, upper+numbers+no comments"
  [quillmar_on]="quillmar headless, upper+numbers+no comments"
  [terminal_on]="quillmar in tmux 80x25, upper+numbers+no comments"
  [cat]="cat input > file"
)
declare -A ratio_to=(
  [floor_off]=floor_off [quillmar_off]=floor_off [floor_on]=floor_on
  [quillmar_on]=floor_on [terminal_on]=floor_on [cat]=floor_on
)
declare -A seconds cpu_seconds rss_small rss_big

run_variant() {  # variant, input, output
  case $1 in
    floor_off) floor_run "$2" ref_off.txt "$3" ;;
    floor_on) floor_run "$2" ref_on.txt "$3" ;;
    quillmar_off) headless "$2" "$3" "$keys_off" ;;
    quillmar_on) headless "$2" "$3" "$keys_on" ;;
    terminal_on) terminal_run "$2" "$3" "$keys_on" ;;
    cat) cat_run "$2" "$3" ;;
  esac
}

say "timing on $(du -h main.bas | cut -f1) of input, $rounds rounds"
for ((round = 0; round < rounds; round++)); do
  # Each round starts one further along, so no variant always runs first.
  for ((k = 0; k < ${#variants[@]}; k++)); do
    v=${variants[(k + round) % ${#variants[@]}]}
    run_variant "$v" main.bas out.txt
    seconds[$v]+="$last_seconds "
    cpu_seconds[$v]+="$last_cpu_seconds "
  done
  say "round $((round + 1)) done"
done
rm -f out.txt

# Peak RSS at the small size (the floors replay the main references, which
# only matter for their timing, so they read the small input and its output).
for v in "${variants[@]}"; do
  case $v in
    floor_off) headless small.bas small_ref.txt "$keys_off"; floor_run small.bas small_ref.txt out.txt ;;
    floor_on) headless small.bas small_ref.txt "$keys_on"; floor_run small.bas small_ref.txt out.txt ;;
    *) run_variant "$v" small.bas out.txt ;;
  esac
  rss_small[$v]=$last_rss_kb
done

if ((big_mb > 0)); then
  say "making $big_mb MB of input for the memory figure"
  rm -f main.bas ref_off.txt ref_on.txt small_ref.txt out.txt
  make_input "$big_mb" big.bas
  for v in quillmar_off quillmar_on; do
    run_variant "$v" big.bas out.txt
    rss_big[$v]=$last_rss_kb
    rm -f out.txt
  done
fi

# --- report ------------------------------------------------------------------
declare -A med med_cpu best
for v in "${variants[@]}"; do
  med[$v]=$(median <<<"${seconds[$v]}")
  med_cpu[$v]=$(median <<<"${cpu_seconds[$v]}")
  best[$v]=$(least <<<"${seconds[$v]}")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# "best" is the fastest round: on a machine shared with other work, the one
# least disturbed by it.
big_heading="peak RSS $big_mb MB"
((big_mb > 0)) || big_heading="(no large run)"
printf '\n| run | median s | x floor | best s | best x floor | median CPU s | CPU x floor | peak RSS %s MB | %s |\n' \
  "$small_mb" "$big_heading"
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for v in "${variants[@]}"; do
  floor_of=${ratio_to[$v]}
  big=${rss_big[$v]:-}
  printf '| %s | %.3f | %s | %.3f | %s | %.2f | %s | %s KB | %s |\n' "${label[$v]}" \
    "${med[$v]}" "$(ratio "${med[$v]}" "${med[$floor_of]}")" \
    "${best[$v]}" "$(ratio "${best[$v]}" "${best[$floor_of]}")" \
    "${med_cpu[$v]}" "$(ratio "${med_cpu[$v]}" "${med_cpu[$floor_of]}")" \
    "${rss_small[$v]}" "${big:+$big KB}"
done
printf '\nInput: %s MB of the corpus repeated, %s rounds; each "x floor" is against the floor of the same options.\n' \
  "$size_mb" "$rounds"
printf 'All times (s):\n'
for v in "${variants[@]}"; do printf '  %-52s %s\n' "${label[$v]}" "${seconds[$v]}"; done
printf 'All CPU times, user + system, of the program alone (s):\n'
for v in "${variants[@]}"; do printf '  %-52s %s\n' "${label[$v]}" "${cpu_seconds[$v]}"; done

on_ratio=$(awk -v a="${med[quillmar_on]}" -v b="${med[floor_on]}" 'BEGIN { print a / b }')
term_ratio=$(awk -v a="${med[terminal_on]}" -v b="${med[quillmar_on]}" 'BEGIN { print a / b }')
printf '\nTargets:\n'
verdict "headless, options on, <= 1.10 x floor ($(printf '%.3f' "$on_ratio"))" \
  "$(awk -v r="$on_ratio" 'BEGIN { print (r <= 1.10) }')"
verdict "terminal <= 1.15 x headless ($(printf '%.3f' "$term_ratio"))" \
  "$(awk -v r="$term_ratio" 'BEGIN { print (r <= 1.15) }')"
for v in quillmar_off quillmar_on terminal_on; do
  verdict "${label[$v]}: peak RSS <= 4096 KB (${rss_small[$v]} KB)" "$((${rss_small[$v]} <= 4096))"
done
if ((big_mb > 0)); then
  for v in quillmar_off quillmar_on; do
    growth=$((${rss_big[$v]} - ${rss_small[$v]}))
    verdict "${label[$v]}: $big_mb MB run within 256 KB of the $small_mb MB run (${growth} KB)" \
      "$((${rss_big[$v]} <= 4096 && growth <= 256))"
  done
fi

printf '\nLine steps over the corpus lines (target: chain >= 10M lines/s):\n'
"$steps_bench" --benchmark_min_time=0.5 2>&1 | grep -E '^(bm_|Run on|Benchmark)'
