#!/usr/bin/env bash
# Writes the table definitions window as PNG into docs/screenshots/ for a
# person to look at, drawn offscreen by the table definitions test on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_tabledefs "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_tabledefs/tst_gui_tabledefs"
ls -l "$out/table-definitions.png"
