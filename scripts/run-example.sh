#!/usr/bin/env bash
# The one-click fix of the bundled example: installs what is missing, builds `vyk`,
# derives the format profile of the example school template, fixes the example thesis
# with it, re-checks the result and says where the fixed copy and the reports are.
# Each step says what it does before it starts: the build alone takes minutes the first time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
step() { echo "==> $*"; }
step "检查并安装所需的 Debian 软件包 (scripts/install-deps.sh)"
bash "$root/scripts/install-deps.sh"
build="$root/build"
step "配置构建目录 $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
step "构建 vyk（首次构建需要几分钟）"
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target vyk >/dev/null
vyk="$build/vyk"
work="${VYK_EXAMPLE_OUT:-$build/example}"
rm -rf "$work"
mkdir -p "$work"
step "从示例学校模板生成格式画像 (vyk profile)"
"$vyk" profile "$root/examples/template.docx" --out "$work/profile.json" --json-out "$work/profile-run.json" >/dev/null
step "按格式画像修正示例论文并重排参考文献 (vyk fix)"
"$vyk" fix "$root/examples/thesis.docx" --out "$work/thesis_fixed.docx" --profile "$work/profile.json" \
  --json-out "$work/fix.json" >/dev/null
final="$work/thesis_fixed.docx"
[ -f "$work/thesis_fixed_refs.docx" ] && final="$work/thesis_fixed_refs.docx"
step "复检修正后的论文 (vyk check)"
"$vyk" check "$final" --profile "$work/profile.json" --json-out "$work/recheck.json" >/dev/null
echo "修正后的论文:        $final"
echo "修正与参考文献报告:  $work/fix.json"
echo "复检报告:            $work/recheck.json"
echo "格式画像:            $work/profile.json"
