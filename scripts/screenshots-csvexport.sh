#!/usr/bin/env bash
# Writes the CSV export dialog and the care-status legend as PNG into
# docs/screenshots/ for a person to look at, drawn offscreen by their tests on
# an SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_csvexportdialog "$root/scripts/build.sh"
IV_BUILD_TARGET=tst_gui_targetsystems "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_csvexportdialog/tst_gui_csvexportdialog"
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_targetsystems/tst_gui_targetsystems"
ls -l "$out"/csv-export-dialog.png "$out"/care-status-legend.png
