#!/usr/bin/env bash
# Writes the import profile window with a profile and its entry as PNG into
# docs/screenshots/ for a person to look at, drawn offscreen by the editors'
# test on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_importprofileeditors "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_importprofileeditors/tst_gui_importprofileeditors" -class ImportProfileEditorsTest \
  windowProfileRunsInConsole
ls -l "$out/import-profile-dialog.png"
