#!/usr/bin/env bash
# Writes the shop preview of a generated article in German and in English as
# PNG into docs/screenshots/ for a person to look at, drawn offscreen by the
# shop preview window test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_shoppreview "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_SHOT_DIR="$out" \
  "$build/tests/gui_shoppreview/tst_gui_shoppreview" previewFromTheMenu
ls -l "$out/shop-preview-de.png" "$out/shop-preview-en.png" "$out/shop-preview-classification.png"
