#!/usr/bin/env bash
# Writes the export profile windows as PNG into docs/screenshots/ for a
# person to look at, drawn offscreen by their tests on SQLite: "Multiple
# Publish" (the run dialog with the client's profiles and the progress
# dialog of a finished two-entry run), the entry editor with an entry being
# edited and the profiles editor after its save.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_exportprofilerun "$root/scripts/build.sh"
IV_BUILD_TARGET=tst_gui_exportprofileeditors "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
in_home() {
  HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" "$@"
}
run="$build/tests/gui_exportprofilerun/tst_gui_exportprofilerun"
in_home "$run" listsTheClientsProfiles
in_home "$run" runsTwoEntries
in_home "$build/tests/gui_exportprofileeditors/tst_gui_exportprofileeditors" -class TestExportProfileEditors editedEntryExportsAsWritten
ls -l "$out/multiple-publish.png" "$out/multiple-publish-progress.png" \
  "$out/export-profile-entry-editor.png" "$out/export-profiles-editor.png"
