#!/usr/bin/env bash
# A private MariaDB server for the tests, run as root without systemd.
#
#   scripts/mariadb-test-server.sh start   start it (or reuse a running one) and
#                                          print shell "export" lines on stdout
#   scripts/mariadb-test-server.sh stop    stop it
#   scripts/mariadb-test-server.sh status  exit 0 when it answers
#
# scripts/test.sh runs: eval "$(scripts/mariadb-test-server.sh start)".
# Only the export lines go to stdout; every message goes to stderr.
#
# Settings (environment, with defaults):
#   IV_MARIADB_DIR        data folder, outside the clone  (/var/tmp/itemvault-mariadb)
#   IV_MARIADB_PORT       TCP port on 127.0.0.1           (33306)
#   IV_TEST_DB_USER       test user                        (ivtest)
#   IV_TEST_DB_PASSWORD   its password; the default holds characters that
#                         connection texts must carry: @ : ; } {
#   IV_MARIADB_ODBC_DRIVER  ODBC driver name to check     (MariaDB Unicode)
set -euo pipefail

DIR="${IV_MARIADB_DIR:-/var/tmp/itemvault-mariadb}"
PORT="${IV_MARIADB_PORT:-33306}"
HOST=127.0.0.1
DB_USER="${IV_TEST_DB_USER:-ivtest}"
DEFAULT_PASSWORD='iv@Test:pw;x}y{z'
DB_PASSWORD="${IV_TEST_DB_PASSWORD:-$DEFAULT_PASSWORD}"
ODBC_DRIVER="${IV_MARIADB_ODBC_DRIVER:-MariaDB Unicode}"

DATA="$DIR/data"
SOCKET="$DIR/mysqld.sock"
PIDFILE="$DIR/mysqld.pid"
LOG="$DIR/mysqld.log"

log() { echo "mariadb-test-server: $*" >&2; }

need() {
  command -v "$1" >/dev/null 2>&1 || { log "missing program $1 (install mariadb-server mariadb-client)"; exit 1; }
}

ping_server() {
  mariadb-admin --no-defaults --socket="$SOCKET" --user=root ping >/dev/null 2>&1
}

# Pid of our server from its pid file, only while that process is a live
# mariadbd (a pid file left by a crash may name an unrelated process).
server_pid() {
  [ -f "$PIDFILE" ] || return 1
  local pid
  pid="$(cat "$PIDFILE" 2>/dev/null || true)"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = mariadbd ] || return 1
  [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != Z ] || return 1
  echo "$pid"
}

# Single-quoted SQL string literal; backslash and quote escaped.
sql_string() {
  local s="${1//\\/\\\\}"
  s="${s//\'/\\\'}"
  printf "'%s'" "$s"
}

root_sql() {
  mariadb --no-defaults --socket="$SOCKET" --user=root --batch --skip-column-names -e "$1"
}

init_datadir() {
  [ -d "$DATA/mysql" ] && return 0
  log "creating data folder $DATA"
  mkdir -p "$DATA"
  mariadb-install-db --no-defaults --user=root --datadir="$DATA" \
    --auth-root-authentication-method=socket --skip-test-db --skip-name-resolve --force \
    >"$DIR/install.log" 2>&1 || { log "mariadb-install-db failed, see $DIR/install.log"; exit 1; }
}

remove_stale_files() {
  if [ -e "$SOCKET" ] || [ -e "$PIDFILE" ] || [ -e "$SOCKET.lock" ]; then
    log "removing stale socket and pid files"
    rm -f "$SOCKET" "$SOCKET.lock" "$PIDFILE"
  fi
}

launch() {
  log "starting mariadbd on $HOST:$PORT (data $DATA)"
  setsid mariadbd --no-defaults --user=root --datadir="$DATA" --socket="$SOCKET" \
    --port="$PORT" --bind-address="$HOST" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_bin \
    --max-allowed-packet=256M --pid-file="$PIDFILE" --log-error="$LOG" \
    </dev/null >/dev/null 2>&1 &
  local _
  for _ in $(seq 1 60); do
    ping_server && return 0
    sleep 0.5
  done
  log "server did not answer within 30 s, see $LOG"
  return 1
}

# Stops a server of ours that runs but does not answer, and removes its
# socket and pid files.
stop_unanswering_server() {
  local pid
  if pid="$(server_pid)"; then
    log "pid $pid is alive but the server does not answer; stopping it"
    kill "$pid" 2>/dev/null || true
    sleep 2
  fi
  remove_stale_files
}

ensure_user() {
  local user pw host
  user="$(sql_string "$DB_USER")"
  pw="$(sql_string "$DB_PASSWORD")"
  for host in "'127.0.0.1'" "'localhost'"; do
    root_sql "CREATE USER IF NOT EXISTS $user@$host IDENTIFIED BY $pw;
              ALTER USER $user@$host IDENTIFIED BY $pw;
              GRANT ALL PRIVILEGES ON *.* TO $user@$host;"
  done
}

check_odbc() {
  if ! command -v odbcinst >/dev/null 2>&1; then
    log "WARNING: odbcinst missing (install unixodbc); ODBC tests will fail"
  elif ! odbcinst -q -d 2>/dev/null | grep -qxF "[$ODBC_DRIVER]"; then
    log "WARNING: ODBC driver \"$ODBC_DRIVER\" is not registered (install odbc-mariadb); ODBC tests will fail"
  fi
}

print_exports() {
  printf 'export IV_MARIADB_HOST=%q\n' "$HOST"
  printf 'export IV_MARIADB_PORT=%q\n' "$PORT"
  printf 'export IV_MARIADB_USER=%q\n' "$DB_USER"
  printf 'export IV_MARIADB_PASSWORD=%q\n' "$DB_PASSWORD"
  printf 'export IV_MARIADB_SOCKET=%q\n' "$SOCKET"
}

start() {
  need mariadbd; need mariadb-install-db; need mariadb-admin; need mariadb
  mkdir -p "$DIR"
  if ping_server; then
    log "reusing the running server"
  else
    stop_unanswering_server
    init_datadir
    if ! launch; then
      # The folder holds only throwaway test databases: when the server cannot
      # start on it (a run killed mid-write can leave InnoDB unrecoverable),
      # it is created anew.
      stop_unanswering_server
      log "starting over with a new data folder"
      rm -rf "$DATA"
      init_datadir
      launch || exit 1
    fi
  fi
  ensure_user
  check_odbc
  print_exports
}

stop() {
  if ping_server; then
    mariadb-admin --no-defaults --socket="$SOCKET" --user=root shutdown >&2 || true
  fi
  local pid _
  if pid="$(server_pid)"; then
    for _ in $(seq 1 30); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then
      log "server pid $pid did not stop; sending TERM"
      kill "$pid" 2>/dev/null || true
    fi
  fi
  remove_stale_files
  log "stopped"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status)
    if ping_server; then log "running"; else log "not running"; exit 1; fi ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
