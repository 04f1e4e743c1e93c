#!/usr/bin/env bash
# Writes the text-generation dialogs as PNG into docs/screenshots/ for a
# person to look at: the auto-text choice and a finished bulk run on a small
# SQLite dictionary, drawn offscreen by the class-system tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_classsystem "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
    "$build/tests/classsystem/tst_classsystem" -class "$@"
}
run TestTextChoiceDialog choice
run TestClassificationTexts generatingDialog
ls -l "$out/auto-create-text-dialog.png" "$out/text-generating-dialog.png"
