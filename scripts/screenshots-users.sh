#!/usr/bin/env bash
# Writes the user and client administration dialogs as PNG into
# docs/screenshots/ for a person to look at, drawn offscreen by their tests on
# an SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_users "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/gui_users/tst_gui_users"
ls -l "$out"/users-*.png

# The sign-in dialog, as access rights in force ask for it.
IV_BUILD_TARGET=tst_users_accessrights "$root/scripts/build.sh"
HOME="$work" QT_QPA_PLATFORM=offscreen IV_TEST_BACKEND=sqlite IV_SHOT_DIR="$out" \
  "$build/tests/users_accessrights/tst_users_accessrights" -class TestAccessRights
ls -l "$out"/users-sign-in-dialog.png
