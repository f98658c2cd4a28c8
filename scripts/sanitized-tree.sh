#!/usr/bin/env bash
# Configures ./build-fuzz, the tree the sanitizer stage and the fuzz harnesses share: clang,
# AddressSanitizer + UBSan, libFuzzer's coverage in every library, -O1 with line tables
# (half the build time of -O2 -g, and still readable stacks). The libraries are built once
# for the engines' tests under the sanitizers and for the harnesses. Each test program is
# one test there, run whole: the set-up its tests share runs once.
#   source scripts/sanitized-tree.sh   (sets $build; needs $root)
if ! command -v clang++ >/dev/null; then
  echo "$(basename "$0"): clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
build="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DVYK_FUZZ=ON -DVYK_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DVYK_TEST_WHOLE_PROGRAMS=ON "${launcher[@]}" >/dev/null
