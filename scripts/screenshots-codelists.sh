#!/usr/bin/env bash
# Writes the code-list dialog as PNG into docs/screenshots/ for a person to
# look at: the code-list editor on the program's SQLite database with the
# built-in lists, drawn offscreen by the editor tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_codelists "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_codelists/tst_gui_codelists" -class TestCodeListEditors dialogTabsAndClose
ls -l "$out/codelist-editor.png"
