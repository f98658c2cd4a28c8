#!/usr/bin/env bash
# The one-click fix of the bundled example: installs what is missing, builds `vyk`,
# derives the format profile of the example school template, fixes the example thesis
# with it, re-checks the result and says where the fixed copy and the reports are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target vyk >/dev/null
vyk="$build/vyk"
work="${VYK_EXAMPLE_OUT:-$build/example}"
rm -rf "$work"
mkdir -p "$work"
"$vyk" profile "$root/examples/template.docx" --out "$work/profile.json" --json-out "$work/profile-run.json" >/dev/null
"$vyk" fix "$root/examples/thesis.docx" --out "$work/thesis_fixed.docx" --profile "$work/profile.json" \
  --json-out "$work/fix.json" >/dev/null
final="$work/thesis_fixed.docx"
[ -f "$work/thesis_fixed_refs.docx" ] && final="$work/thesis_fixed_refs.docx"
"$vyk" check "$final" --profile "$work/profile.json" --json-out "$work/recheck.json" >/dev/null
echo "修正后的论文:        $final"
echo "修正与参考文献报告:  $work/fix.json"
echo "复检报告:            $work/recheck.json"
echo "格式画像:            $work/profile.json"
