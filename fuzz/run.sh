#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (all at
# once), seeded from the corpus of real programs when there is one, the
# programs of tests/data and fuzz/seeds. Fails when a target finds a fault,
# printing the input that shows it. Seeds, grown corpora and findings live in
# a temporary folder that is removed at the end.
#   fuzz/run.sh [SECONDS]          (default 60)
# QUILLMAR_CORPUS names the corpus folder (default ../shared/corpus beside the
# repository), QUILLMAR_FUZZ_BUILD the build folder (default build-fuzz);
# QUILLMAR_FUZZ_KEEP=1 keeps the temporary folder and tells where it is.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${QUILLMAR_CORPUS:-$root/../shared/corpus}
build=${QUILLMAR_FUZZ_BUILD:-$root/build-fuzz}
targets=(read_lines line_steps line_entry modern_layout lsp_message_reader)

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQUILLMAR_WERROR=ON >/dev/null
cmake --build "$build"

work=$(mktemp -d)
if [ -n "${QUILLMAR_FUZZ_KEEP:-}" ]; then
  echo "fuzz: working in $work"
else
  trap 'rm -rf "$work"' EXIT
fi
for target in "${targets[@]}"; do mkdir -p "$work/$target"; done

shopt -s nullglob
programs=("$corpus"/*.bas)
if [ ${#programs[@]} -eq 0 ]; then
  echo "fuzz: no corpus at $corpus: seeding from tests/data only" \
    "(set QUILLMAR_CORPUS to a folder of BASIC programs for more seeds)" >&2
fi
programs+=("$root"/tests/data/*/*.bas)

# The reader gets whole files. The line steps get the lines of the files in
# pieces of 30 lines, each line ended by byte 26, behind a header that gives
# every piece other options and another block state.
mkdir "$work/pieces"
i=0
for program in "${programs[@]}"; do
  cp "$program" "$work/read_lines/$i.bas"
  split -l 30 "$program" "$work/pieces/$i-"
  i=$((i + 1))
done
i=0
for piece in "$work"/pieces/*; do
  header=""
  for byte in $((i % 7)) $((i / 7 % 7)) $((i % 2)) $((i / 2 % 7)) $((i * 4 % 256)) 0 0 0 0 0 $((i * 97 % 256)) 0 0 0; do
    printf -v hex '\\x%02x' "$byte"
    header+=$hex
  done
  { printf "$header"; tr '\r\n' '\032\032' <"$piece"; } >"$work/line_steps/$i.lines"
  i=$((i + 1))
done
rm -r "$work/pieces"
cp "$root"/fuzz/seeds/line_entry/* "$work/line_entry/"
cp "$root"/fuzz/seeds/lsp_message_reader/* "$work/lsp_message_reader/"
# The modern layout gets the first 8 KB of each program behind two bytes
# that choose its options, the size of its pieces and the spacing.
i=0
for program in "${programs[@]}"; do
  printf -v hex '\\x%02x\\x%02x' $((i * 37 % 256)) $((i * 11 % 256))
  { printf "$hex"; head -c 8192 "$program"; } >"$work/modern_layout/$i.bas"
  i=$((i + 1))
done

# Small inputs keep the line steps fast; the reader keeps the size of whole files.
declare -A max_len=([read_lines]=0 [line_steps]=8192 [line_entry]=4096 [modern_layout]=8192 [lsp_message_reader]=8192)
pids=()
for target in "${targets[@]}"; do
  "$build/${target}_fuzzer" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$target-" "$work/$target" >"$work/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for index in "${!targets[@]}"; do
  target=${targets[$index]}
  if wait "${pids[$index]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
    echo "fuzz $target: no fault in ${runs:-?} runs over ${seconds} s"
  else
    failed=1
    echo "fuzz $target: FAULT" >&2
    tail -n 60 "$work/$target.log" >&2
    for finding in "$work/$target"-*; do
      echo "input $(basename "$finding"), base64 (decode and pass it to build-fuzz/${target}_fuzzer to replay):" >&2
      base64 "$finding" | head -c 20000 >&2
      echo >&2
    done
  fi
done
exit "$failed"
