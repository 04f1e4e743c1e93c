#!/usr/bin/env bash
# Writes the dictionary import dialog after importing a committed fixture as
# PNG into docs/screenshots/ for a person to look at, drawn offscreen by the
# menu test on the window's SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_eclass_dictionary "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_SHOT_DIR="$out" \
  "$build/tests/gui_eclass_dictionary/tst_gui_eclass_dictionary" importsADictionaryFile
ls -l "$out/eclass-dictionary-import.png"
