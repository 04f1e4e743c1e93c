#!/usr/bin/env bash
# Writes the XML import mapping view as PNG into docs/screenshots/ for a
# person to look at, drawn offscreen by its test on an SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_xmlimportmapping "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_xmlimportmapping/tst_gui_xmlimportmapping" nothingPretendsToAct
ls -l "$out"/xml-import-mapping.png
