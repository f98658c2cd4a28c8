#!/usr/bin/env bash
# Writes what the engines make of the shared corpus (corpus/, corpus-next/ and corpus-real/
# beside the project, each where present) into a folder, so that two builds can be compared
# with `diff -r`: the profile builder's JSON, the check reports (Markdown and JSON, generic
# and with each school's profile: every synthetic thesis with each synthetic template, every
# real thesis with its own school's), the older checker's report, the fixer's and the
# reference reformatter's printed reports and output packages, and the program's fix (its
# JSON and both copies).
#   scripts/engine-snapshot.sh BUILD_DIR OUT_DIR
# A package is written as one line per entry (name, method, sizes, attributes, whether
# its date is the source entry's) and the checksum of its data; the times that a run
# stamps (comment dates, new entries) are masked, everything else is compared as is.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
shared="$root/../shared"
corpus="$shared/corpus"
[ -d "$corpus" ] || { echo "engine-snapshot.sh: no corpus at $corpus" >&2; exit 2; }
folders=()
for f in corpus corpus-next corpus-real; do [ -d "$shared/$f" ] && folders+=("$shared/$f"); done
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/vyk_snapshot_XXXXXX")
trap 'rm -rf "$work"' EXIT

vyk="$build/vyk"
checker="$build/src/core/format_checker/format-checker"
older="$build/src/core/format_check/format-check"
profiler="$build/src/core/format_profile/format-profile"
fixer="$build/src/core/headings_fix/headings-fix"
reformat="$build/src/core/ref_reformat/ref-reformat"

mask_times() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?Z?/TIME/g'; }

# run NAME CMD...: standard output, standard error and exit status into one file.
run() {
  local name=$1; shift
  local rc=0
  "$@" >"$work/stdout" 2>"$work/stderr" || rc=$?
  { sed "s#$work#WORK#g" "$work/stdout" | mask_times; echo "--- stderr"; sed "s#$work#WORK#g; s#$shared/#SHARED/#g" "$work/stderr";
    echo "--- status $rc"; } >"$out/$name"
}

# dump SOURCE PACKAGE NAME: the package's entries, beside the source's.
dump() {
  local src=$1 pkg=$2 name=$3
  [ -f "$pkg" ] || { echo "no package" >"$out/$name"; return; }
  local srcinfo="$work/srcinfo"
  : >"$srcinfo"
  # zipinfo and unzip also list what they can of a damaged package, and say so in their status.
  [ -n "$src" ] && { zipinfo -T -l "$src" 2>/dev/null || true; } | awk 'NF>=9 && $1 ~ /^[-?dl]/ {print $9 "\t" $8}' >"$srcinfo"
  { zipinfo -T -l "$pkg" 2>/dev/null || true; } | awk 'NF>=9 && $1 ~ /^[-?dl]/' | while read -r perm ver os size type csize method time entry; do
    local when=new
    grep -qxF "$entry"$'\t'"$time" "$srcinfo" && when=source
    local sum
    local pattern
    pattern=$(printf '%s' "$entry" | sed 's/[][*?\\]/\\&/g')  # unzip reads wildcards in names
    sum=$({ unzip -p "$pkg" "$pattern" 2>/dev/null || true; } | mask_times | sha256sum | cut -c1-16)
    echo "$entry $perm $ver $os $size $type $method $when $sum"
  done >"$out/$name"
}

mapfile -t docs < <(find "${folders[@]}" -type f \( -name '*.docx' -o -name '*.dotx' -o -name '*.docm' \) | sort)
for f in "${docs[@]}"; do
  b=$(basename "$f")
  run "$b.profile" "$profiler" "$f"
  run "$b.check.md" "$checker" "$f"
  run "$b.check.json" "$checker" "$f" --json
  rm -f "$work/ref.docx" "$work/fix.docx" "$work/report.docx"
  run "$b.ref" "$reformat" "$f" -o "$work/ref.docx"
  dump "$f" "$work/ref.docx" "$b.ref.pkg"
  run "$b.fix" "$fixer" "$f" "$work/fix.docx" --report "$work/report.docx"
  dump "$f" "$work/fix.docx" "$b.fix.pkg"
  dump "" "$work/report.docx" "$b.fix.report.pkg"
  # The program's fix: the fixer, the reference rewrite, the fingerprint and the re-check
  # in one run, each step reading what the one before it wrote.
  rm -f "$work/vfix.docx" "$work/vfix_refs.docx"
  run "$b.vyk-fix" "$vyk" fix "$f" --out "$work/vfix.docx"
  dump "$f" "$work/vfix.docx" "$b.vyk-fix.pkg"
  dump "$f" "$work/vfix_refs.docx" "$b.vyk-fix.refs.pkg"
done

# with_profile THESIS TEMPLATE: the checks and fixes of one thesis with one school's profile.
with_profile() {
  local f=$1 t=$2
  local b tb
  b=$(basename "$f")
  tb=$(basename "$t" .docx)
  [ -f "$work/$tb.json" ] || "$profiler" "$t" -o "$work/$tb.json" >/dev/null 2>&1 || true
  run "$b.$tb.check.md" "$checker" "$f" --profile "$work/$tb.json"
  run "$b.$tb.older.md" "$older" "$f" "$work/$tb.json"
  rm -f "$work/fix.docx"
  run "$b.$tb.fix" "$fixer" "$f" "$work/fix.docx" --profile "$work/$tb.json" --three-line
  dump "$f" "$work/fix.docx" "$b.$tb.fix.pkg"
  rm -f "$work/vfix.docx" "$work/vfix_refs.docx"
  run "$b.$tb.vyk-fix" "$vyk" fix "$f" --out "$work/vfix.docx" --profile "$work/$tb.json"
  dump "$f" "$work/vfix.docx" "$b.$tb.vyk-fix.pkg"
  dump "$f" "$work/vfix_refs.docx" "$b.$tb.vyk-fix.refs.pkg"
}

for t in "$corpus"/synthetic/template-comments-*.docx; do
  for f in "$corpus"/synthetic/thesis-*.docx "$shared"/corpus-next/synthetic/thesis-*.docx; do
    [ -f "$f" ] && with_profile "$f" "$t"
  done
done

# A real thesis with the template of its own school: the first template its SOURCES.tsv
# row names under pairs_with.
real="$shared/corpus-real"
if [ -f "$real/SOURCES.tsv" ]; then
  while IFS=$'\t' read -r thesis tmpl; do
    [ -f "$real/$thesis" ] && [ -f "$real/$tmpl" ] && with_profile "$real/$thesis" "$real/$tmpl"
  done < <(awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
                        $col["file"] ~ /^R-/ { split($col["pairs_with"], w, /[ ,;]+/); if (w[1] ~ /\.docx$/) print $col["file"] "\t" w[1] }' \
             "$real/SOURCES.tsv")
fi
