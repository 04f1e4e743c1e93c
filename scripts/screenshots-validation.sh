#!/usr/bin/env bash
# Writes the validation windows as PNG into docs/screenshots/: the profile
# editor with a check open, the check editor's live test on a generated
# article and the findings window of a run (SQLite, offscreen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"
IV_BUILD_TARGET=tst_gui_validation "$root/scripts/build.sh"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOTS_DIR="$out" \
  "$build/tests/gui_validation/tst_gui_validation" -class TestProfileEditor writeScreenshots
ls -1 "$out"/validation-*.png
