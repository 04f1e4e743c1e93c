#!/usr/bin/env bash
# Writes the mass data change dialog, opened from the main window's menu
# with two ticked products and two ticked fields, as PNG into
# docs/screenshots/, drawn offscreen by its test on an SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_masschange "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_masschange/tst_gui_masschange" menuEntry
ls -l "$out"/mass-data-change.png
