#!/usr/bin/env bash
# The engines' tests under AddressSanitizer + UBSan, built in ./build-fuzz, the tree whose
# libraries the fuzz harnesses (scripts/fuzz.sh) link too:
#   scripts/test-sanitized.sh          every engine test (tests/core) and the fuzz replay
#   scripts/test-sanitized.sh real     the runs over the real theses and templates and the
#                                      fuzz replay (CI's sanitizer stage)
# `VYK_SANITIZE=1 scripts/test.sh` builds and tests the whole suite so (gcc, ./build-asan).
# Each test program runs whole, as one test. The tests run as on a machine without
# LibreOffice (VYK_TEST_NO_OFFICE=1): each does its own work and checks it under the
# sanitizers, and skips opening what it wrote; LibreOffice runs outside the sanitizers, so
# those openings find nothing the plain suite does not. The shared audit script, no code of
# ours, is left to the plain suite too (VYK_TEST_NO_SHARED_AUDIT=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "") target=vyk_engine_tests labels='^(core|fuzz)$' ;;
  real) target=vyk_real_tests labels='^(real|fuzz)$' ;;
  *) echo "usage: scripts/test-sanitized.sh [real]" >&2; exit 2 ;;
esac
bash "$root/scripts/install-deps.sh"
source "$root/scripts/sanitized-tree.sh"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" -j "$jobs" --target "$target"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 VYK_TEST_NO_OFFICE=1 VYK_TEST_NO_SHARED_AUDIT=1 \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 2400 -L "$labels"
