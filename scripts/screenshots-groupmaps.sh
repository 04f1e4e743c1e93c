#!/usr/bin/env bash
# Writes the group-map import dialog, its warnings window and the export
# dialog as PNG into docs/screenshots/ for a person to look at, drawn
# offscreen by the dialog tests on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_groupmap "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
    "$build/tests/gui_groupmap/tst_gui_groupmap" -class "$@"
}
run TestGroupMapDialogs importWarningsAndEncoding exportWritesTheFile
ls -l "$out/groupmap-import-dialog.png" "$out/groupmap-import-warnings.png" "$out/groupmap-export-dialog.png"
