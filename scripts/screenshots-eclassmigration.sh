#!/usr/bin/env bash
# Writes the ECLASS migration dialog (start page, class migration report,
# class split page, value wizard) and the continue dialog as PNG into docs/screenshots/
# for a person to look at, drawn offscreen by the migration dialog tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

IV_BUILD_TARGET=tst_gui_eclassmigration "$root/scripts/build.sh"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
HOME="$work" QT_QPA_PLATFORM=offscreen IV_SHOT_DIR="$out" \
  "$build/tests/gui_eclassmigration/tst_gui_eclassmigration" runToFinished splitPageShowsChosenAttributes \
  continueDialogResumesTheTicket valueWizardSetsNewValues
ls -l "$out"/eclass-migration-{start,class-info,split,value-wizard,continue}.png
