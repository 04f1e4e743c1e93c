#!/usr/bin/env bash
# Writes the export profile editors as PNG into docs/screenshots/ for a
# person to look at: the entry editor with an entry being edited and the
# profiles editor after its save, on the program's SQLite database, drawn
# offscreen by the editor tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_exportprofileeditors "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_exportprofileeditors/tst_gui_exportprofileeditors" -class TestExportProfileEditors editedEntryExportsAsWritten
ls -l "$out/export-profile-entry-editor.png" "$out/export-profiles-editor.png"
