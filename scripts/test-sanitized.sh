#!/usr/bin/env bash
# CI's sanitizer stage: the engines' tests (tests/core, the real-corpus runs among them) and
# the replay of the fuzz findings, built with AddressSanitizer + UBSan in ./build-asan, the
# build that `VYK_SANITIZE=1 scripts/test.sh` makes and tests whole.
#   scripts/test-sanitized.sh
# The tests run as on a machine without LibreOffice (VYK_TEST_NO_OFFICE=1): each does its own
# work and checks it under the sanitizers, and skips opening what it wrote. LibreOffice runs
# outside the sanitizers, so those openings find nothing the plain suite does not, and they
# would take most of the stage (a corpus test past 600 s in this build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
build="$root/build-asan"
cmake -S "$root" -B "$build" -DVYK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs" --target vyk_engine_tests
VYK_TEST_NO_OFFICE=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 -L '^(core|fuzz)$'
