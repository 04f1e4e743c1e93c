#!/usr/bin/env bash
# Writes the export mappings window as PNG into docs/screenshots/ for a
# person to look at: the editor with two laid-out columns and the mapping
# list, drawn offscreen by the export mappings test on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_exportmappings "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_exportmappings/tst_gui_exportmappings" laidOutMappingDrivesTheExport
ls -l "$out/export-mapping-editor.png" "$out/export-mapping-list.png"
