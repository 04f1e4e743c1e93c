#!/usr/bin/env bash
# The slowest test functions of a run made with IV_TEST_RESULTS_DIR set
# (scripts/test.sh sets it to build/test-results): seconds, program and back
# end, class::function. Usage: scripts/test-durations.sh [count] [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
count="${1:-10}"
dir="${2:-${IV_TEST_RESULTS_DIR:-$root/build/test-results}}"
for f in "$dir"/*.xml; do
  [ -e "$f" ] || { echo "test-durations: no results in $dir" >&2; exit 1; }
  awk -v file="$(basename "$f" .xml)" '
    /<TestCase name=/ { match($0, /name="[^"]*"/); cls = substr($0, RSTART + 6, RLENGTH - 7) }
    /<TestFunction name=/ { match($0, /name="[^"]*"/); fn = substr($0, RSTART + 6, RLENGTH - 7) }
    /<Duration msecs=/ && fn != "" {
      match($0, /msecs="[^"]*"/); ms = substr($0, RSTART + 7, RLENGTH - 8)
      printf "%9.3f  %s  %s::%s\n", ms / 1000, file, cls, fn; fn = ""
    }' "$f"
done | sort -rn | head -n "$count"
