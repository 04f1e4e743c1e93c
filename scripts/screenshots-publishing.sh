#!/usr/bin/env bash
# Writes the publishing dialog (after one publish, its action listed) and
# the publish result dialog as PNG into docs/screenshots/ for a person to
# look at, drawn offscreen by the publishing dialog tests on SQLite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_publishing "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_publishing/tst_gui_publishing" -class TestPublishingDialogs "publishThroughTheDialog:publish"
ls -l "$out/publishing-dialog.png" "$out/publish-result-dialog.png"
