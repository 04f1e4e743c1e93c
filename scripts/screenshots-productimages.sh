#!/usr/bin/env bash
# Writes the product-format image dialogs as PNG into docs/screenshots/ for a
# person to look at: the picture package import and the KMZ to product-format
# image run after their runs, drawn offscreen by the main window tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_mainwindow "$root/scripts/build.sh"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen IV_SHOT_DIR="$out" \
  "$build/tests/gui_mainwindow/tst_gui_mainwindow" -class MainWindowProductImagesTest
ls -l "$out/picture-package-import.png" "$out/kmz-to-product-images.png"
