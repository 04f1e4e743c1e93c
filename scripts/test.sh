#!/usr/bin/env bash
# The one test command: installs what is needed, builds, starts the test
# database server and runs every test (and each benchmark once at a tiny size).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${IV_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"

# A full disk makes database tests fail with errors that hide the cause.
avail_kb="$(df -Pk "$root" | awk 'NR==2 {print $4}')"
if [ "${avail_kb:-0}" -lt $((4 * 1024 * 1024)) ]; then
  echo "test.sh: WARNING: only $((avail_kb / 1024)) MB free on the disk of $root; the build and the test databases need about 4 GB" >&2
fi
# In CI (.ci/run sets IV_BENCH_SMOKE_BUILD=ON; CI=true does too) the
# benchmarks are built only for their one tiny run below, with the tests'
# compile flags (bench/CMakeLists.txt).
build_args=()
smoke="${IV_BENCH_SMOKE_BUILD:-}"
[ -n "$smoke" ] || [ "${CI:-}" != true ] || smoke=ON
[ -z "$smoke" ] || build_args+=(-DIV_BENCH_SMOKE_BUILD="$smoke")
"$root/scripts/build.sh" "${build_args[@]}"

# Each product source compiles alone, not only inside its unity batch: the
# sources changed against main (IV_SELF_CONTAINED=all: every source, about
# 0.75 s a source on 4 cores; off: none).
if [ "${IV_SELF_CONTAINED:-changed}" != off ]; then
  IV_BUILD_DIR="$build" "$root/scripts/check-self-contained.sh" "${IV_SELF_CONTAINED:-changed}"
fi

# The database tests need the server: no server, no test run.
if ! exports="$("$root/scripts/mariadb-test-server.sh" start)"; then
  echo "test.sh: the test database server did not start (see the messages above)" >&2
  exit 1
fi
# shellcheck disable=SC1090
eval "$exports"

# Test files and SQLite databases go to memory when it has room: a sync at
# each commit costs nothing there (it was half of a SQLite test's time).
# IV_TEST_TMPDIR names another folder.
tmp_root="${IV_TEST_TMPDIR:-}"
if [ -z "$tmp_root" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  shm_kb="$(df -Pk /dev/shm | awk 'NR==2 {print $4}')"
  [ "${shm_kb:-0}" -ge $((2 * 1024 * 1024)) ] && tmp_root=/dev/shm
fi
if [ -n "$tmp_root" ]; then
  TMPDIR="$(mktemp -d "$tmp_root/itemvault-tests.XXXXXX")"
  export TMPDIR
  test_tmp="$TMPDIR"
fi

# The fuzz targets build beside the tests at the lowest priority: the tests
# leave much of the processor idle while they wait, and the build takes only
# that (IV_SKIP_FUZZ=1 leaves the fuzzers out). Unoptimized: the runs are
# bounded by inputs, and the build takes less than half the time.
export IV_FUZZ_OPTIMIZE="${IV_FUZZ_OPTIMIZE:--O0}"
fuzz_pid=
fuzz_log="$(mktemp)"
cleanup() {
  if [ -n "$fuzz_pid" ]; then
    kill -- -"$fuzz_pid" 2>/dev/null || true
    wait "$fuzz_pid" 2>/dev/null || true
  fi
  rm -f "$fuzz_log"
  [ -z "${test_tmp:-}" ] || rm -rf "$test_tmp"
}
trap cleanup EXIT
if [ "${IV_SKIP_FUZZ:-}" != 1 ]; then
  # A process group of its own (not a session: the scheduler weighs nice
  # within one), so an early exit stops the whole build.
  set -m
  IV_FUZZ_BUILD_ONLY=1 nice -n 19 "$root/scripts/fuzz.sh" >"$fuzz_log" 2>&1 &
  fuzz_pid=$!
  set +m
fi

# Each test class also writes QtTest's XML with every function's duration
# (scripts/test-durations.sh lists the slowest).
export IV_TEST_RESULTS_DIR="${IV_TEST_RESULTS_DIR:-$build/test-results}"
rm -rf "$IV_TEST_RESULTS_DIR"

cd "$build"
# A failed test runs once more, so one stall of a loaded machine does not
# fail the run; ctest's log still names every test that needed the second run.
# Two test programs per core: most of a test's time is spent waiting for the
# database server, a started program or a timer (IV_TEST_JOBS sets another
# count). A test program that hangs (a modal box nobody answers) is stopped
# after IV_TEST_TIMEOUT seconds and counts as failed, so the run goes on.
ctest --output-on-failure --repeat until-pass:2 --parallel "${IV_TEST_JOBS:-$((2 * $(nproc)))}" \
  --timeout "${IV_TEST_TIMEOUT:-900}" "$@"

# The fuzzers (exchange reader, CSV/fixed-length scanners, .xlsx reader,
# partner mapping file), each for a bounded number of inputs, once their
# build has finished.
if [ -n "$fuzz_pid" ]; then
  fuzz_status=0
  wait "$fuzz_pid" || fuzz_status=$?
  fuzz_pid=
  cat "$fuzz_log"
  if [ "$fuzz_status" -ne 0 ]; then
    echo "test.sh: the fuzz targets did not build (exit $fuzz_status)" >&2
    exit "$fuzz_status"
  fi
  "$root/scripts/fuzz.sh"
fi
