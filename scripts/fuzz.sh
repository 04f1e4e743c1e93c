#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, a project of its own) with clang into their
# own build folder and runs each on its seed corpus for a bounded time.
# Usage: scripts/fuzz.sh [extra libFuzzer options]
# IV_FUZZ_BUILD_DIR: build folder (default build-fuzz in the clone);
# IV_FUZZ_RUNS / IV_FUZZ_SECONDS: bounds of the run (2000 inputs, 120 s).
# IV_FUZZ_BUILD_ONLY=1: build the targets, run none.
# IV_FUZZ_OPTIMIZE: the build's optimization flag when it is configured
# (default -O1; -O0 compiles faster, for runs bounded by inputs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${IV_FUZZ_RUNS:-2000}"
seconds="${IV_FUZZ_SECONDS:-120}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_UNITY_BUILD="${IV_UNITY_BUILD:-ON}" \
    -DCMAKE_UNITY_BUILD_BATCH_SIZE=24 -DIV_FUZZ_OPTIMIZE="${IV_FUZZ_OPTIMIZE:--O1}" "${launcher[@]}"
fi
cmake --build "$build" --parallel "${IV_JOBS:-$(nproc)}"
[ "${IV_FUZZ_BUILD_ONLY:-}" = 1 ] && exit 0

# Qt's own allocations that stay reachable until exit are no leaks of ours;
# anything else fails the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

crashes="$root/fuzz/crashes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in reader csv xlsx xls partnermap partnerdoc profileexchange mappingjson; do
  # New inputs go into a scratch folder, so the seed corpus stays as checked in.
  mkdir -p "$work/$target" "$crashes"
  "$build/fuzz_$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$crashes/$target-" "$@" \
    "$work/$target" "$root/fuzz/corpus/$target"
done
