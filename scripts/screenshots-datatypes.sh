#!/usr/bin/env bash
# Writes the data types window as PNG into docs/screenshots/ for a person to
# look at: a text field's row with its length, drawn offscreen by the data
# types test on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_datatypes "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_datatypes/tst_gui_datatypes" lengthEditStoredAndReadAtNextConnect:unlimited
ls -l "$out/data-types.png"
