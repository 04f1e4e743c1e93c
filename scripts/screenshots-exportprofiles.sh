#!/usr/bin/env bash
# Writes "Multiple Publish" as PNG into docs/screenshots/ for a person to
# look at: the run dialog with the client's profiles and the progress
# dialog of a finished two-entry run, drawn offscreen by the run dialog
# tests on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_exportprofilerun "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
    "$build/tests/gui_exportprofilerun/tst_gui_exportprofilerun" "$@"
}
run listsTheClientsProfiles
run runsTwoEntries
ls -l "$out/multiple-publish.png" "$out/multiple-publish-progress.png"
