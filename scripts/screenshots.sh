#!/usr/bin/env bash
# Writes the desktop program's windows as PNG into docs/screenshots/ for a
# person to look at: the login dialog with an empty profile store, the
# splash screen, the main window after an SQLite start, "Wrong login info",
# and the dialogs the main window opens. Each start runs in a fresh HOME.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
out="$root/docs/screenshots"

"$root/scripts/install-deps.sh"
IV_BUILD_TARGET=tst_app_startup "$root/scripts/build.sh"
driver="$build/tests/app_startup/tst_app_startup"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# start <name> <driver arguments...>: one start in its own HOME, pictures in $work/<name>
start() {
  local name="$1"; shift
  local home="$work/home-$name"
  mkdir -p "$home"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" QT_QPA_PLATFORM=offscreen \
    "$driver" --run "$@" --shots "$work/$name" >"$work/$name.log" 2>&1
}

start sqlite connect
# A server that refuses the connection: the program reports the failed login.
start refused connect --profile MySQL 127.0.0.1 1 itemvault nobody not-a-password

cp "$work"/sqlite/*.png "$out/"
cp "$work/refused/message-wrong-login-info.png" "$out/"
ls -1 "$out"
