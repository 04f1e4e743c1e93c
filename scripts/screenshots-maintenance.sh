#!/usr/bin/env bash
# Writes the maintenance menu and its "Delete Lists" dialog as PNG into
# docs/screenshots/, drawn offscreen by their test on an SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_maintenance "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_maintenance/tst_gui_maintenance" screenshot
ls -l "$out"/maintenance-menu.png "$out"/maintenance-delete-lists.png
