#!/usr/bin/env bash
# The main job on the bundled example: installs what is missing, builds, derives the
# format profile of the example school template, and checks the example thesis with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target format-profile format-checker >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/vyk_example_XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/src/core/format_profile/format-profile" "$root/examples/template.docx" -o "$work/profile.json" >/dev/null
"$build/src/core/format_checker/format-checker" "$root/examples/thesis.docx" --profile "$work/profile.json"
