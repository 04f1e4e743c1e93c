#!/usr/bin/env bash
# Writes the search and replace dialog, with a date condition and a search
# text, as PNG into docs/screenshots/, drawn offscreen by its test on an
# SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_searchreplace "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_searchreplace/tst_gui_searchreplace" screenshot
ls -l "$out"/search-replace.png
