#!/usr/bin/env bash
# The run command: installs what is missing, builds the desktop program and
# starts it. Its login dialog proposes the embedded SQLite database.
# Arguments are handed to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
IV_BUILD_TARGET=OrvItemvault "$root/scripts/build.sh"
exec "$build/src/programs/OrvItemvault" "$@"
