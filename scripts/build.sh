#!/usr/bin/env bash
# Configures and builds everything (library, programs, tests, benchmarks)
# into build/ with ccache. Usage: scripts/build.sh [extra cmake args]
# IV_BUILD_TARGET: build only that target (and what it needs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The tests build with precompiled headers, which ccache caches only so.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

jobs="${IV_JOBS:-$(nproc)}"
if [ ! -f "$build/build.ninja" ]; then
  # Unity builds of the libraries make a clean build about twice as fast;
  # IV_UNITY_BUILD=OFF for a tree that rebuilds single files.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${IV_BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_UNITY_BUILD="${IV_UNITY_BUILD:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 "$@"
fi
cmake --build "$build" --parallel "$jobs" ${IV_BUILD_TARGET:+--target "$IV_BUILD_TARGET"}
