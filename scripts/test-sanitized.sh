#!/usr/bin/env bash
# CI's sanitizer stage: the engines' tests (tests/core, the real-corpus runs among them) and
# the replay of the fuzz findings, built with AddressSanitizer + UBSan in ./build-asan, the
# build that `VYK_SANITIZE=1 scripts/test.sh` makes and tests whole.
#   scripts/test-sanitized.sh
# LibreOffice's exports are taken from the plain build's cache (./build/test-cache) when it is
# there: they are kept by the digest of the file exported, so the theses and templates the tests
# read are exported once for both builds (a fixed copy differs by its comments' time and is
# exported again). LibreOffice runs outside the sanitizers: a second export finds nothing new.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
build="$root/build-asan"
cmake -S "$root" -B "$build" -DVYK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs" --target vyk_engine_tests
[ -d "$root/build/test-cache" ] && export VYK_TEST_CACHE="$root/build/test-cache"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 -L '^(core|fuzz)$'
