#!/usr/bin/env bash
# Writes the media check options dialog and the media check result dialog
# (changed and missing media) as PNG into docs/screenshots/ for a person to
# look at, drawn offscreen by the media check dialog tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_mediacheck "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_SHOT_DIR="$out" \
  "$build/tests/gui_mediacheck/tst_gui_mediacheck" options resultTabs
ls -l "$out/media-check-options.png" "$out/media-check-result.png"
