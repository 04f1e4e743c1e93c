#!/usr/bin/env bash
# Writes the list-entries and multivalent-values dialogs, opened from the
# main window's editor, as PNG into docs/screenshots/ (SQLite, offscreen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_mainwindow_editor "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_mainwindow_editor/tst_gui_mainwindow_editor" -class MainWindowEditorHostTest \
  referenceListsFromEditorWindow multivalentValuesFromEditorWindow
ls -l "$out"/list-entries.png "$out"/multivalent-values.png
