#!/usr/bin/env bash
# CI's sanitizer stage: the engines' tests (tests/core, the real-corpus runs among them) and
# the replay of the fuzz findings, built with AddressSanitizer + UBSan in ./build-fuzz, the
# tree whose libraries the fuzz harnesses (scripts/fuzz.sh) link too.
#   scripts/test-sanitized.sh
# `VYK_SANITIZE=1 scripts/test.sh` builds and tests the whole suite so (gcc, ./build-asan).
# The tests run as on a machine without LibreOffice (VYK_TEST_NO_OFFICE=1): each does its own
# work and checks it under the sanitizers, and skips opening what it wrote. LibreOffice runs
# outside the sanitizers, so those openings find nothing the plain suite does not, and they
# would take most of the stage.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
source "$root/scripts/sanitized-tree.sh"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" -j "$jobs" --target vyk_engine_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 VYK_TEST_NO_OFFICE=1 \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1200 -L '^(core|fuzz)$'
