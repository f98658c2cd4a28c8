#!/usr/bin/env bash
# Runs one window scenario under a virtual X server, the way a user's session would
# look: UTF-8 locale, a fresh home and temp directory, and a stand-in "xdg-open" first
# on PATH that logs its arguments instead of opening anything.
# Usage: run_xvfb.sh <harness> <scenario.tcl> <shots dir> [screen WxHxD]
# (VYK_GUI_TMP_LIST: see the end.)
set -euo pipefail
harness=$1 scenario=$2 shots=$3 screen=${4:-1920x1080x24}
command -v xvfb-run >/dev/null || { echo "xvfb-run missing: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/tmp" "$work/bin" "$shots"
cat >"$work/bin/xdg-open" <<'SH'
#!/bin/sh
printf '%s\n' "$@" >>"$HOME/xdg-open.log"
SH
chmod +x "$work/bin/xdg-open"

here=$(cd "$(dirname "$0")" && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$work/home" TMPDIR="$work/tmp" PATH="$work/bin:$PATH"
export VYK_GUI_TEST_SCRIPT="$scenario" VYK_GUI_SHOTS="$shots" VYK_GUI_TEST_LIB="$here/lib.tcl"
export VYK_GUI_SCENARIO=$(basename "$scenario" .tcl)
# A desktop without its assets: the program alone in a folder of its own (it still
# finds the library in the build tree).
if [ "${VYK_GUI_NO_ASSETS:-}" = 1 ]; then
  mkdir -p "$work/app"
  cp "$harness" "$work/app/"
  harness="$work/app/$(basename "$harness")"
fi
cd "$work"  # the assets are found beside the library, not in the working directory
# A TMPDIR naming no directory, for the desktop only (xvfb-run needs a usable one).
if [ "${VYK_GUI_TMPDIR_MISSING:-}" = 1 ]; then
  exec xvfb-run -a -s "-screen 0 $screen" env TMPDIR="$work/no-such-dir" "$harness"
fi
# VYK_GUI_TMP_LIST names a file that receives what the window left in its temporary
# directory once it has ended.
if [ -n "${VYK_GUI_TMP_LIST:-}" ]; then
  status=0
  xvfb-run -a -s "-screen 0 $screen" "$harness" || status=$?
  ls -A "$work/tmp" >"$VYK_GUI_TMP_LIST"
  exit $status
fi
exec xvfb-run -a -s "-screen 0 $screen" "$harness"
