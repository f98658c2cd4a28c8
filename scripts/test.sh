#!/usr/bin/env bash
# The test command: installs what is missing, configures, builds and runs every test.
#   scripts/test.sh            normal build in ./build
#   VYK_SANITIZE=1 scripts/test.sh   AddressSanitizer + UBSan build in ./build-asan (-O1 with
#                                    line tables: at -O0 the runs over whole corpora outlast
#                                    their time limits)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

jobs=$(nproc 2>/dev/null || echo 2)
if [ "${VYK_SANITIZE:-0}" = "1" ]; then
  build="$root/build-asan"
  flags=(-DVYK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
else
  build="$root/build"
  # No debug information: with it the build of the 180 test programs needs 8 GB of disk,
  # without it half a gigabyte.
  flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
fi
cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
