#!/usr/bin/env bash
# Writes the road of the user guide's worked example "Import a supplier's
# CSV file" as PNG into docs/screenshots/ for a person to look at: the
# import profile with its entry, the mapping editor with the mapped columns
# and constants, the import job at its end and the list of the imported
# articles, drawn offscreen by the first-job test on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_firstjob "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_firstjob/tst_gui_firstjob"
ls -l "$out"/firstjob-*.png
