#!/usr/bin/env bash
# Writes the replace-list and constraint editors of the import mapping
# editor as PNG into docs/screenshots/ for a person to look at, drawn
# offscreen by the chooser tests on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_importchoosers "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_importchoosers/tst_gui_importchoosers" -class TestImportChoosers importAppliesWhatTheChoosersStored
ls -l "$out/import-replace-list-editor.png" "$out/import-constraint-editor.png"
