#!/usr/bin/env bash
# Compiles each product source (src/**/*.cpp) alone with -fsyntax-only and the
# flags its library builds with (compile_commands.json of the build), so a file
# that only compiles inside its unity batch is found. Run after a build (the
# generated moc and ui headers must exist).
# Usage: scripts/check-self-contained.sh [all|changed]   (default: all)
#   changed: the sources that differ from IV_BASE_REF (default: main, else
#   origin/main, else the last commit; on main itself its last
#   IV_SELF_CONTAINED_COMMITS commits, default 1: a merge counts whole)
#   or are not committed yet; a changed
#   header selects the sources of its folder. IV_JOBS: parallel compiles.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"
mode="${1:-all}"
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "check-self-contained: no $db (build first)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "<source>\t<directory>\t<command without -o/-c>" for every compiled file:
# a unity batch stands for each source it includes.
awk -v src="$root/src/" '
  function unescape(s) { gsub(/\\"/, "\"", s); gsub(/\\\\/, "\\", s); return s }
  /^  "directory": / { dir = $0; sub(/^  "directory": "/, "", dir); sub(/",?$/, "", dir) }
  /^  "command": / {
    cmd = $0; sub(/^  "command": "/, "", cmd); sub(/",?$/, "", cmd); cmd = unescape(cmd)
    file = cmd; sub(/.* -c /, "", file)
    sub(/ -o [^ ]+ -c [^ ]+$/, "", cmd)
    if (file ~ /\/Unity\/unity_[0-9]+_cxx\.cxx$/) {
      while ((getline line < file) > 0)
        if (line ~ /^#include "/) {
          f = line; sub(/^#include "/, "", f); sub(/"$/, "", f)
          if (index(f, src) == 1) print f "\t" dir "\t" cmd
        }
      close(file)
    } else if (index(file, src) == 1) {
      print file "\t" dir "\t" cmd
    }
  }' "$db" | sort -u -t $'\t' -k1,1 >"$work/all"

if [ "$mode" = changed ]; then
  base=
  for ref in ${IV_BASE_REF:-main origin/main}; do
    base="$(git -C "$root" merge-base HEAD "$ref" 2>/dev/null)" && break
  done
  [ -n "$base" ] || base="$(git -C "$root" rev-parse HEAD~1 2>/dev/null || echo HEAD)"
  # On main itself (as in CI): the sources of its last commits.
  if [ "$base" = "$(git -C "$root" rev-parse HEAD)" ]; then
    n="${IV_SELF_CONTAINED_COMMITS:-1}"
    base="$(git -C "$root" rev-parse "HEAD~$n" 2>/dev/null || git -C "$root" rev-list --max-parents=0 HEAD | tail -1)"
  fi
  { git -C "$root" diff --name-only "$base" -- 'src/*.cpp' 'src/*.h'
    git -C "$root" ls-files --others --exclude-standard -- 'src/*.cpp' 'src/*.h'; } | sort -u >"$work/changed"
  # A changed header selects the sources of its folder as well.
  sed -n 's|\(.*\)/[^/]*\.h$|\1/|p' "$work/changed" | sort -u >"$work/folders"
  awk -F'\t' -v root="$root/" 'NR == FNR { want[root $0] = 1; next }
    { for (w in want) if (index($1, w) == 1) { print; next } }' \
    <(sed -n 's|\.cpp$|.cpp|p' "$work/changed"; cat "$work/folders") "$work/all" >"$work/selected"
else
  cp "$work/all" "$work/selected"
fi

count="$(wc -l <"$work/selected")"
if [ "$count" -eq 0 ]; then
  echo "check-self-contained: no sources to check"
  exit 0
fi
start=$(date +%s)
# One compile per line; a failure writes its messages to a file of its own.
export IV_CHECK_WORK="$work"
tr '\n' '\0' <"$work/selected" | xargs -0 -P "${IV_JOBS:-$(nproc)}" -n 1 bash -c '
  IFS=$'"'"'\t'"'"' read -r file dir cmd <<<"$1"
  if ! (cd "$dir" && eval "$cmd -fsyntax-only \"\$file\"") >"$IV_CHECK_WORK/out.$$" 2>&1; then
    { echo "== $file"; cat "$IV_CHECK_WORK/out.$$"; } >"$IV_CHECK_WORK/failed.$$.$RANDOM"
  fi
  rm -f "$IV_CHECK_WORK/out.$$"' _
failed=("$work"/failed.*)
echo "check-self-contained: $count source(s) in $(( $(date +%s) - start )) s"
if [ -e "${failed[0]}" ]; then
  cat "${failed[@]}" >&2
  echo "check-self-contained: ${#failed[@]} source(s) do not compile alone" >&2
  exit 1
fi
