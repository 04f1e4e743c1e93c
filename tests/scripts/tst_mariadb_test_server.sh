#!/usr/bin/env bash
# scripts/mariadb-test-server.sh on a private folder and port: a port held by
# another process is an error that leaves the data folder alone; a data folder
# the script did not make is never removed; its own unusable folder is made
# anew and the server starts on it.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
server="$root/scripts/mariadb-test-server.sh"
work="$(mktemp -d)"
holder=""
failures=0

cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  local d
  for d in "$work"/*/; do
    IV_MARIADB_DIR="${d%/}" IV_MARIADB_PORT="$port" "$server" stop >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# A free port in a range the test servers do not use, below the local
# (ephemeral) port range, where another program's outgoing connection can
# hold a port nobody listens on.
port=""
for _ in $(seq 1 50); do
  candidate=$((20000 + RANDOM % 12000))
  if ! port_busy "$candidate"; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free port" >&2; exit 1; }

# An unusable data folder: a "mysql" folder and a broken InnoDB file.
broken_folder() {
  mkdir -p "$1/data/mysql"
  echo "not a tablespace" >"$1/data/ibdata1"
  echo keep >"$1/data/sentinel"
}

run_start() { # dir -> output in $work/out, status in $status
  IV_MARIADB_DIR="$1" IV_MARIADB_PORT="$port" "$server" start >"$work/out" 2>"$work/err"
  status=$?
}

# 1. Another process holds the port: error, the (own) folder stays.
broken_folder "$work/busy"
echo ours >"$work/busy/data.created-by-itemvault"
perl -MIO::Socket::INET -e '$s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => $ARGV[0], Listen => 1, ReuseAddr => 1) or die; sleep 120' "$port" &
holder=$!
for _ in $(seq 1 50); do port_busy "$port" && break; sleep 0.1; done
run_start "$work/busy"
[ "$status" -ne 0 ] || fail "start succeeded on a busy port"
[ -f "$work/busy/data/sentinel" ] || fail "the data folder was removed on a busy port"
grep -q "in use" "$work/err" || fail "no word about the busy port: $(cat "$work/err")"
[ -s "$work/out" ] && fail "export lines printed although the start failed"
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; holder=""

# 2. A folder the script did not make: the server cannot start, the folder stays.
broken_folder "$work/foreign"
run_start "$work/foreign"
[ "$status" -ne 0 ] || fail "start succeeded on a broken foreign folder"
[ -f "$work/foreign/data/sentinel" ] || fail "a data folder the script did not make was removed"

# 3. Its own broken folder: made anew, the server starts and answers.
broken_folder "$work/own"
echo ours >"$work/own/data.created-by-itemvault"
run_start "$work/own"
[ "$status" -eq 0 ] || fail "start failed on its own broken folder: $(tail -5 "$work/err")"
[ -f "$work/own/data/sentinel" ] && fail "its own broken folder was not made anew"
grep -q "^export IV_MARIADB_PORT=$port\$" "$work/out" || fail "no export lines: $(cat "$work/out")"
IV_MARIADB_DIR="$work/own" IV_MARIADB_PORT="$port" "$server" status 2>/dev/null || fail "the new server does not answer"

# 4. Started again while it runs: reused, the folder untouched.
touch "$work/own/data/reuse-mark"
run_start "$work/own"
[ "$status" -eq 0 ] || fail "a second start failed"
[ -f "$work/own/data/reuse-mark" ] || fail "the running server's folder was made anew"

[ "$failures" -eq 0 ] && echo "PASS" || echo "$failures failure(s)"
exit $((failures > 0))
