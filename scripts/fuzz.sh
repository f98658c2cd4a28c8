#!/usr/bin/env bash
# Builds the fuzz harnesses (clang, libFuzzer, AddressSanitizer + UBSan) in ./build-fuzz
# and runs the three side by side (XML part, package, profile), one core each, for
# SECONDS (default 60):
#   scripts/fuzz.sh [seconds]
# Seeds: the corpus beside the project (../shared/corpus, media cut short, long parts
# trimmed), parts of the shapes that once made reading quadratic, the profiles the builder
# makes of the corpus, and the kept inputs of tests/fuzz/regressions. An input that takes longer than VYK_FUZZ_TIMEOUT seconds
# (default 25) is a finding: time that grows with the square of an input's size shows up
# there, and the XML harness also counts the parser's work. New coverage accumulates in
# build-fuzz/corpus. An input that makes a harness fail is written to
# build-fuzz/findings/<harness>/; once its fault is fixed, keep it in
# tests/fuzz/regressions/<harness>/ so that every test run replays it.
# Exit status: 0 nothing found, 1 a harness failed, 2 clang is missing.
set -euo pipefail
secs=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VYK_JOBS:-$(nproc 2>/dev/null || echo 2)}
per_input=${VYK_FUZZ_TIMEOUT:-25}

source "$root/scripts/sanitized-tree.sh"
cmake --build "$build" -j "$jobs" --target fuzz_xml_part fuzz_package fuzz_profile fuzz_seeds

corpus="$root/../shared/corpus"
# Seeds made before the profile harness came lack its folder: they are made anew.
if [ -d "$corpus" ] && [ ! -d "$build/seeds/profile" ]; then
  rm -rf "$build/seeds" "$build/seeds.tmp"
  "$build/tests/fuzz/fuzz_seeds" "$corpus" "$build/seeds.tmp" 2>/dev/null && mv "$build/seeds.tmp" "$build/seeds"
fi

harnesses=(xml_part package profile)
declare -A max_len=([xml_part]=262144 [package]=1048576 [profile]=262144)
declare -A dict=([xml_part]=docx.dict [package]=docx.dict [profile]=profile.dict)
pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$h" "$build/findings/$h" "$build/seeds/$h"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/fuzz_$h" "$build/corpus/$h" "$build/seeds/$h" "$root/tests/fuzz/regressions/$h" \
    -dict="$root/tests/fuzz/${dict[$h]}" -max_total_time="$secs" -max_len="${max_len[$h]}" \
    -timeout="$per_input" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$h/" >"$build/fuzz_$h.log" 2>&1 &
  pids+=($!)
done

status=0
i=0
for h in "${harnesses[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz.sh: $h FAILED; last lines of $build/fuzz_$h.log:" >&2
    tail -n 30 "$build/fuzz_$h.log" >&2
    ls "$build/findings/$h" >&2 || true
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$h.log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/fuzz_$h.log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$build/fuzz_$h.log" | tail -n 1 || true)
  echo "fuzz $h: ${execs:-?} executions in ${secs}s (${rate:-?}/s), ${cov:-cov: ?}"
  i=$((i + 1))
done
exit $status
