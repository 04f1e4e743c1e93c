#!/usr/bin/env bash
# Writes the CSV import job dialog mid-run (its worker waiting for
# "Continue?") and a row's error list as PNG into docs/screenshots/ for a
# person to look at, drawn offscreen by their test on an SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_importcsvjob "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_importcsvjob/tst_gui_importcsvjob" importThroughTheWindow:Yes
ls -l "$out"/importjob-*.png
