#!/usr/bin/env bash
# Writes the image import dialog with its thumbnails as PNG into
# docs/screenshots/ for a person to look at, drawn offscreen by the image
# import tests on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_media_db "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_media_db/tst_gui_media_db" statusOfDroppedPictures
ls -l "$out/image-import-dialog.png"
