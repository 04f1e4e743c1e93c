#!/usr/bin/env bash
# Writes the group-map import dialog, its warnings window, the export
# dialog, the group-system import dialog with its warnings window and the
# group-system editor (tree with documents, and its texts) as PNG into
# docs/screenshots/ for a person to look at, drawn offscreen by the dialog
# tests on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_groupmap "$root/scripts/build.sh"
IV_BUILD_TARGET=tst_gui_groupsystem "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  local folder="$1"
  shift
  HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
    "$build/tests/$folder/tst_$folder" -class "$@"
}
run gui_groupmap TestGroupMapDialogs importWarningsAndEncoding exportWritesTheFile
run gui_groupsystem TestGroupSystemEditor expandedEntriesStayOverReloads
run gui_groupsystem TestGroupSystemTextPanes "storedOnFocusOut:pane 2 description"
run gui_groupsystem TestGroupSystemCSVImportDialog errorLogAndWarnings
ls -l "$out/groupmap-import-dialog.png" "$out/groupmap-import-warnings.png" "$out/groupmap-export-dialog.png" \
  "$out/group-system-editor.png" "$out/group-system-editor-texts.png" "$out/group-system-import-dialog.png" \
  "$out/group-system-import-warnings.png"
