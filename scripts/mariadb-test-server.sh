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
# "start" exits non-zero when the server does not come up. A port held by
# another process is an error. The data folder is made anew only when this
# script created it (marker file beside it) and the server cannot start on
# it with the port free.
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
# Its own folder for temporary tables: servers sharing /tmp had one's
# internal temporary files vanish under it ("Error on delete of ... Errcode: 2").
TMPDIR_SERVER="$DIR/tmp"
# Written when this script creates the data folder: only such a folder is
# ever removed (when the server cannot start on it).
MARKER="$DIR/data.created-by-itemvault"

# The databases are throwaway: no flush to disk at each commit and no
# doublewrite buffer (the tests create and drop many small databases).
SPEED_OPTIONS=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0
               --innodb-flush-method=nosync)
# Sized as a server holding 100,000 articles would be: the defaults (128 MB
# buffer pool, 96 MB redo log) made the benchmarks' large writes wait for
# page flushes and checkpoints. Pages are taken only as they are used.
SIZE_OPTIONS=(--innodb-buffer-pool-size=1G --innodb-log-file-size=512M)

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
  if [ -d "$DATA" ] && [ -n "$(ls -A "$DATA" 2>/dev/null)" ] && [ ! -f "$MARKER" ]; then
    log "$DATA holds files but no database and was not made by this script; remove it or set IV_MARIADB_DIR"
    exit 1
  fi
  log "creating data folder $DATA"
  mkdir -p "$DATA"
  echo "data folder of scripts/mariadb-test-server.sh; may be removed and made anew" >"$MARKER"
  # Its bootstrap server's temporary tables go to a folder of its own too.
  mkdir -p "$TMPDIR_SERVER"
  TMPDIR="$TMPDIR_SERVER" mariadb-install-db --no-defaults --user=root --datadir="$DATA" \
    --auth-root-authentication-method=socket --skip-test-db --skip-name-resolve --force \
    >"$DIR/install.log" 2>&1 || { log "mariadb-install-db failed, see $DIR/install.log"; exit 1; }
}

remove_stale_files() {
  if [ -e "$SOCKET" ] || [ -e "$PIDFILE" ] || [ -e "$SOCKET.lock" ]; then
    log "removing stale socket and pid files"
    rm -f "$SOCKET" "$SOCKET.lock" "$PIDFILE"
  fi
}

# True when something accepts connections on the port.
port_busy() {
  (exec 3<>"/dev/tcp/$HOST/$PORT") 2>/dev/null
}

# Exit status: 0 answering, 1 not started (see $LOG), 2 the port is taken.
launch() {
  log "starting mariadbd on $HOST:$PORT (data $DATA)"
  local mark=0
  [ -f "$LOG" ] && mark="$(wc -l <"$LOG")"
  # Throwaway data: eatmydata takes every sync away. Whatever the options
  # say, each DDL statement syncs the DDL log, the redo log, the new table
  # file and its .frm (about 3,400 syncs for one test's schema and drop).
  local nosync=()
  command -v eatmydata >/dev/null 2>&1 && nosync=(eatmydata)
  mkdir -p "$TMPDIR_SERVER"
  setsid "${nosync[@]}" mariadbd --no-defaults --user=root --datadir="$DATA" --socket="$SOCKET" \
    --tmpdir="$TMPDIR_SERVER" --port="$PORT" --bind-address="$HOST" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_bin \
    --max-allowed-packet=256M --pid-file="$PIDFILE" --log-error="$LOG" \
    "${SPEED_OPTIONS[@]}" "${SIZE_OPTIONS[@]}" </dev/null >/dev/null 2>&1 &
  local pid=$! _
  for _ in $(seq 1 60); do
    ping_server && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  if tail -n +"$((mark + 1))" "$LOG" 2>/dev/null | grep -q "Address already in use"; then
    log "port $PORT is in use by another process; set IV_MARIADB_PORT to a free port"
    return 2
  fi
  if kill -0 "$pid" 2>/dev/null; then
    log "server did not answer within 30 s, see $LOG; stopping it"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.5
    done
  else
    log "server stopped while starting, see $LOG"
  fi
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
    # Another program on the port: never a reason to touch the data folder.
    if port_busy; then
      log "port $PORT on $HOST is in use by another process; stop it or set IV_MARIADB_PORT"
      exit 1
    fi
    init_datadir
    local status=0
    launch || status=$?
    if [ "$status" -ne 0 ]; then
      stop_unanswering_server
      [ "$status" -eq 2 ] && exit 1
      # The folder holds only throwaway test databases: when it is ours and
      # the server cannot start on it with the port free (a run killed
      # mid-write can leave InnoDB unrecoverable), it is made anew.
      if [ ! -f "$MARKER" ]; then
        log "$DATA was not made by this script: left as it is; remove it by hand to start over"
        exit 1
      fi
      if port_busy; then
        log "port $PORT on $HOST is in use by another process; stop it or set IV_MARIADB_PORT"
        exit 1
      fi
      log "starting over with a new data folder"
      rm -rf "$DATA"
      init_datadir
      launch || { stop_unanswering_server; exit 1; }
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
